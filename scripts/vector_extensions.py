"""The processor's vector extensions, as the charts name them."""

WANTED = ["sse2", "ssse3", "sse4_1", "avx2", "avx512f", "avx512bw", "avx512vl", "avx512vbmi"]


def vector_extensions():
    try:
        with open("/proc/cpuinfo") as f:
            flags = next((l.split(":", 1)[1].split() for l in f if l.startswith("flags")), [])
    except OSError:
        return "unknown"
    return " ".join(w for w in WANTED if w in flags) or "none"
