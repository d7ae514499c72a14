// Runs a fuzz target once per statement of the statement files given (the
// cases of tests/platform/sql), or once per file for any other file: the
// seed corpus as a quick check in the normal test run, without libFuzzer.
#include <QFile>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

// The statements of a statement file: the lines after "statement ..." or
// "query" up to a blank line or "----".
QList<QByteArray> statementsOf(const QByteArray &content)
{
    QList<QByteArray> statements;
    QByteArray current;
    bool inStatement = false;
    for (const QByteArray &line : content.split('\n')) {
        if (inStatement && (line.trimmed().isEmpty() || line == "----")) {
            statements << current;
            current.clear();
            inStatement = false;
        } else if (inStatement) {
            current += line + '\n';
        } else if (line.startsWith("statement") || line.startsWith("query")) {
            inStatement = true;
        }
    }
    if (inStatement)
        statements << current;
    return statements;
}

void run(const QByteArray &input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size()));
}

} // namespace

int main(int argc, char **argv)
{
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        const QByteArray content = file.readAll();
        const QList<QByteArray> inputsOfFile = file.fileName().endsWith(QLatin1String(".test")) ? statementsOf(content)
                                                                                                 : QList<QByteArray>{content};
        for (const QByteArray &input : inputsOfFile) {
            run(input);
            ++inputs;
        }
    }
    std::printf("%d inputs ran\n", inputs);
    return inputs > 0 ? 0 : 1;
}
