// The receipt of bench_receipt written with the JS encoder: the same header,
// item table (48 columns, cells wrapping), totals, payments, access key, QR
// code and cut, laid out from the same values. Prints one line:
// "median MS bytes N". Usage: node receipt.mjs [lines] [runs]
import ReceiptPrinterEncoder from '@point-of-sale/receipt-printer-encoder';

const lines = Number(process.argv[2] ?? 500);
const runs = Number(process.argv[3] ?? 200);
const key = '31261222333444000190650010000045211192837467';

function money(cents) {
    const integer = String(Math.floor(cents / 100)).replace(/\B(?=(\d{3})+(?!\d))/g, '.');
    return `R$ ${integer},${String(cents % 100).padStart(2, '0')}`;
}

function bold(text) {
    return (encoder) => encoder.bold(true).text(text).bold(false);
}

function receipt() {
    const encoder = new ReceiptPrinterEncoder({ language: 'esc-pos', columns: 48, codepageMapping: 'epson' });
    encoder.initialize().codepage('windows1252');
    encoder.align('center').bold(true).line('Estética Bem Estar Ltda').bold(false);
    encoder.line('22333444000190').line('Av. Afonso Pena, 1500');
    encoder.align('left').rule({ style: 'single' });
    encoder.align('center').bold(true).line('Nota Fiscal Eletronica - NFC-E ').bold(false);
    encoder.align('left').line('CPF do consumidor: 12345678909').line('Nota: 4521').line('Data: 14/12/2026 15:30:45');
    encoder.rule({ style: 'single' });
    const rows = [[bold('DESCRICAO'), bold('QTD'), bold('VLUN'), bold('DESC'), bold('VLTOT')]];
    for (let i = 1; i <= lines; ++i)
        rows.push([`Produto de Beleza Número ${i} Edição Especial`, '1.5', money(1234), money(51), money(1800)]);
    encoder.table([
        { width: 12, align: 'left', overflow: 'wrap' },
        { width: 4, align: 'center', overflow: 'wrap' },
        { width: 12, align: 'right', overflow: 'wrap' },
        { width: 8, align: 'center', overflow: 'wrap' },
        { width: 12, align: 'right', overflow: 'wrap' },
    ], rows);
    encoder.rule({ style: 'single' });
    const pairs = [['QTD DE ITENS', String(lines)], ['SUBTOTAL', money(1851 * lines)], ['DESCONTO', money(51 * lines)],
                   ['TROCO', money(1000000)], ['TOTAL', money(1800 * lines)]];
    encoder.table([{ width: 24, align: 'left' }, { width: 24, align: 'right' }], pairs);
    encoder.rule({ style: 'single' });
    encoder.table([{ width: 24, align: 'left' }, { width: 24, align: 'right' }],
                  [[bold('FORMAS DE PAGAMENTO'), bold('VALOR PAGO')], ['Dinheiro', money(1000000)], ['PIX', money(1800 * lines)]]);
    encoder.rule({ style: 'single' });
    encoder.align('center').line('CHAVE DE ACESSO DA NOTA FISCAL');
    encoder.bold(true).line(key.match(/.{1,4}/g).join(' ')).bold(false);
    encoder.qrcode(`https://nfce.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml?p=${key}|2|2|1|3F2A9C`, 2, 4, 'l');
    encoder.align('left').cut('full');
    return encoder.encode();
}

const times = [];
let size = 0;
for (let run = 0; run < runs; ++run) {
    const start = process.hrtime.bigint();
    size = receipt().length;
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
}
times.sort((a, b) => a - b);
console.log(`median ${times[Math.floor(times.length / 2)].toFixed(3)} bytes ${size}`);
