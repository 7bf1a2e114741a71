// An HTTP reply of many small chunks read as a socket hands it over, 16 KiB
// at a time: each byte should be looked at once, so the time grows linearly
// with the number of chunks (Google Benchmark fits the complexity).

#include "toolkit/CFNetwork_reply.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray chunkedReply(int chunks)
{
    QByteArray reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < chunks; ++i)
        reply += "10\r\n0123456789abcdef\r\n";
    return reply + "0\r\n\r\n";
}

void BM_ChunkedReply(benchmark::State& state)
{
    const QByteArray reply = chunkedReply(int(state.range(0)));
    constexpr qsizetype kRead = 16384;
    for (auto _ : state) {
        HttpReplyReader reader;
        for (qsizetype at = 0; at < reply.size() && !reader.isComplete(); at += kRead)
            reader.append(QByteArrayView(reply).sliced(at, std::min(kRead, reply.size() - at)));
        benchmark::DoNotOptimize(reader.reply().size());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_ChunkedReply)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
