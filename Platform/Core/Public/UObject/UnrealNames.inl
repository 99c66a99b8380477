// The names known before any is made, each as REGISTER_NAME(number, name): UnrealNames.h includes this list with
// its own REGISTER_NAME each time.
REGISTER_NAME(0, None)
