#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan and UBSan (in build-fuzz)
# and runs each for the given number of seconds (default 60).
#   scripts/fuzz.sh [seconds]
#   scripts/fuzz.sh --build-only
# A crash stops the run with its input in build-fuzz/artifacts; make it a
# fixture of a normal test once it is mended.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
if [ "${1:-}" = "--build-only" ]; then
    build_only=1
    shift
fi
seconds="${1:-60}"
build=build-fuzz

targets=(fuzz_api_answer fuzz_xml_to_json fuzz_fiscal_document fuzz_sat_reply fuzz_local_store fuzz_updater_feed
    fuzz_sale_request fuzz_cfe_builder fuzz_cep_answer fuzz_records)

# Fuzz-only packages: clang and its sanitizer and libFuzzer runtimes, both
# Debian's default version, so that the runtimes always match the compiler.
scripts/install-deps.sh clang libclang-rt-dev

# A short smoke wants a quick build more than the last executions a second:
# unoptimised code (half the compile time of -O1, at half the executions a
# second) with line tables, and the libraries in unity batches.
cmake -S . -B "$build" -G Ninja -DPDV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -gline-tables-only" -DPDV_UNITY_BUILD=ON \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "${PDV_FUZZ_JOBS:-$(nproc)}" --target "${targets[@]}"
if ((build_only)); then exit 0; fi

# Seed corpora: the fixtures, and small answers written here.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{json,xml,sat,feed,cep,records,bytes}
cp tests/fixtures/receipts/*.xml "$seeds/xml/"
if [ -d ../shared/fixtures ]; then
    find ../shared/fixtures -name '*.xml' -size -64k -exec cp {} "$seeds/xml/" \;
fi
printf '%s' '<a><b k="v">t</b><b/><c><![CDATA[x]]></c></a>' >"$seeds/xml/small.xml"
printf '%s' '{"content":[{"id":1,"name":"Ana","email":"a@b.c","avatar_url":null}]}' >"$seeds/json/users.json"
printf '%s' '{"content":{"id":4,"total":"10.50","subtotal":11,"discount":"0.50","cashier":{"id":1},"sale_items":[{"qty":"1.000","item_type":"Product","item_name":"X","item_id":2,"price":"10.50"}],"sale_payments":[{"amount":"10.50","payment_method_name":"Dinheiro"}]}}' >"$seeds/json/sale.json"
printf '%s' '{"content":[{"id":2000,"available":"3.000","name":"Produto","amount":"9.90","price":null,"type":"Combo","items":[{"id":1,"name":"A","qty":1}]}]}' >"$seeds/json/items.json"
printf '%s' '{"messages":["Credenciais inválidas"],"message":"x","error":{"a":1}}' >"$seeds/json/error.json"
printf '%s' '{"authToken":"t","company":{"id":10,"name":"Loja","env_id":1},"companyId":10,"companies":[],"professionals":[{"id":7,"name":"Ana"}],"cashierID":-1}' >"$seeds/json/store.json"
printf '%s' '123456|06000|0000|Emitido com sucesso + conteudo notas.|||PD94bWw=|20240301101010|CFe35240312345678000190590001234560000011234567|10.50|12345678000190|QRCODE' >"$seeds/sat/sale.txt"
printf '%s' '123456|07000|0000|Cupom cancelado com sucesso|||PD94bWwgdmVyc2lvbj0iMS4wIj8+PGE+eDwvYT4=' >"$seeds/sat/cancel.txt"
printf '%s' '<?xml version="1.0" encoding="utf-8"?><rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel><title>PDV</title><item><title>1.2.0</title><enclosure url="https://example.com/a.exe" length="1" sparkle:version="1.2.0" sparkle:edSignature="U0lH"/></item><item><sparkle:version>1.3.0</sparkle:version><enclosure url="https://example.com/b.exe" version="1.3.0"/></item></channel></rss>' >"$seeds/feed/appcast.xml"

printf '%s' '{"cep":"01310-100","logradouro":"Avenida Paulista","complemento":"","bairro":"Bela Vista","localidade":"São Paulo","uf":"SP","ibge":"3550308"}' >"$seeds/cep/found.json"
printf '%s' '{"erro":true}' >"$seeds/cep/unknown.json"
printf '%s' '[{"id":3,"opened_by":"Ana","start_amount":"100.0","closing":"250.5","payments":[{"id":1,"name":"Dinheiro","total":"150.5"}],"created_at":"2024-03-05T10:00:00.000Z"}]' >"$seeds/records/position.json"
printf '%s' '[{"id":5,"value":"-20.00","description":"Sangria","category":{"id":2,"name":"Retirada"},"created_at":"2024-03-05T11:00:00.000Z"}]' >"$seeds/records/entries.json"
printf '%s' '[{"id":9,"short_name":"Ana","zip":"01310100","city":{"id":1,"name":"São Paulo"},"state":{"id":25,"short_name":"SP"},"emails":[{"email":"a@b.c"}],"phones":[{"phone":"11987654321"}],"birth_date":"2012-10-21T00:00:00","federal_tax_id":"12345678909","contributor_type":"PF"}]' >"$seeds/records/customers.json"
# The sale targets read their input as a stream of choices: any bytes will do.
head -c 256 /dev/zero | tr '\0' '\1' >"$seeds/bytes/ones"
printf '\x05\x10\x80\x33\x07\xff\x00\x41\x22\x90\x03\x64\x12\x08\xc8\x01\x7f\x02\x55\xaa' >"$seeds/bytes/mixed"

declare -A seed_of=(
    [fuzz_api_answer]=json
    [fuzz_local_store]=json
    [fuzz_xml_to_json]=xml
    [fuzz_fiscal_document]=xml
    [fuzz_sat_reply]=sat
    [fuzz_updater_feed]=feed
    [fuzz_sale_request]=bytes
    [fuzz_cfe_builder]=bytes
    [fuzz_cep_answer]=cep
    [fuzz_records]=records
)
mkdir -p "$build/artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8

# A fixed seed makes a red smoke reproducible (PDV_FUZZ_SEED=0 picks one anew).
fuzz_seed="${PDV_FUZZ_SEED:-1}"

# One target for the given seconds; its log stays in the build folder.
run_target() {
    local target="$1" seeds_of="$2"
    local corpus="$build/corpus/$target" log="$build/$target.log"
    mkdir -p "$corpus"
    if ! "$build/fuzz/$target" -seed="$fuzz_seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$corpus" "$seeds/$seeds_of" 2>"$log"; then
        tail -n 60 "$log"
        echo "$target found a crash: see $build/artifacts" >&2
        return 1
    fi
    echo "== $target (${seconds} s): $(grep -E '^stat::number_of_executed_units' "$log" | tail -n 1)"
}

# Two targets at a time: each runs on one core.
failed=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
    pids=()
    for target in "${targets[@]:i:2}"; do
        run_target "$target" "${seed_of[$target]}" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || failed=1
    done
    if ((failed)); then exit 1; fi
done
echo "No crash in ${seconds} s per target."
