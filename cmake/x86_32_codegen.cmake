# Code generation for every 32-bit x86 build: the Windows DLL and the 32-bit
# Linux build that runs its tests. Kept in this one file so the two cannot
# drift apart.
#
# The x87 unit rounds through whatever precision the host process left set,
# so the same text could give different doubles in different hosts; SSE2
# arithmetic rounds every double operation to double, always.
set(TARNSPLIT_X86_32_FLAGS "-msse2 -mfpmath=sse")
