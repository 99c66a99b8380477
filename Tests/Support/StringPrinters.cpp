#include "StringPrinters.h"

void PrintTo(const FString& Value, std::ostream* Os)
{
	*Os << '"' << TCHAR_TO_UTF8(*Value) << '"';
}

void PrintTo(const FName& Value, std::ostream* Os)
{
	PrintTo(Value.ToString(), Os);
}
