// Built static for 32-bit x86 Linux: it starts only where the kernel (or
// qemu-i386 through binfmt_misc) can start 32-bit programs.
int main() { return 0; }
