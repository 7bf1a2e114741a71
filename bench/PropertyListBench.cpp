// Reading XML property lists: a dictionary of many keys (the shape that made
// libplist's reader quadratic) and a document's picture as one large base64
// element. Both should grow linearly; Google Benchmark fits the complexity.

#include "platform/foundation/PropertyList.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray dictionaryXml(int keys)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    for (int i = 0; i < keys; ++i)
        xml += "<key>key" + QByteArray::number(i) + "</key><string>value</string>";
    return xml + "</dict></plist>";
}

// Base64 in lines of 68, as property-list writers wrap it.
QByteArray dataXml(qsizetype bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes; ++i)
        raw[i] = char((i * 2654435761u) >> 13);
    const QByteArray base64 = raw.toBase64();
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><data>";
    for (qsizetype at = 0; at < base64.size(); at += 68)
        xml += "\n\t" + base64.mid(at, 68);
    return xml + "\n</data></plist>";
}

void BM_XmlDictionary(benchmark::State& state)
{
    const QByteArray xml = dictionaryXml(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(propertylist::read(xml).root);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_XmlDictionary)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Unit(benchmark::kMillisecond)->Complexity();

void BM_XmlData(benchmark::State& state)
{
    const QByteArray xml = dataXml(state.range(0) << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(propertylist::read(xml).root);
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * xml.size());
}
BENCHMARK(BM_XmlData)->RangeMultiplier(4)->Range(1, 64)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
