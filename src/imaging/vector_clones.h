#pragma once

/// Marks a function whose loops gain from wider vectors: on x86-64 it is compiled twice, for
/// 256-bit AVX2 and for the baseline, and the loader picks the copy the processor can run.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__linux__)
#define TAVREL_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TAVREL_VECTOR_CLONES
#endif
