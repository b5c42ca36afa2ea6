# Headers nearly every file of a lower layer reads, compiled once per target.
function(pdv_precompile_core_headers target)
    target_precompile_headers(${target} PRIVATE
        <QByteArray>
        <QDateTime>
        <QList>
        <QObject>
        <QString>
        <optional>
        <string>
        <vector>
        <nlohmann/json.hpp>)
endfunction()
