#pragma once

#include "CoreMinimal.h"
#include <ostream>

// GoogleTest prints these in failure messages as UTF-8.
void PrintTo(const FString& Value, std::ostream* Os);
void PrintTo(const FName& Value, std::ostream* Os);
