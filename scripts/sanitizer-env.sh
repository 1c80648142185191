# Sourced: the sanitizer settings of the tests and the fuzzers. The first report stops the
# program; no single allocation may exceed 2 GiB.
# use_tls=0: clang 14's leak checker crashes ("Tracer caught signal 11") while scanning the
# thread-local storage of the image plugins Qt loads; what only thread-local storage holds is
# left to the suppressions.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:max_allocation_size_mb=2048:allocator_may_return_null=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="use_tls=0:suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/sanitizer-leaks.supp:print_suppressions=0"
