#pragma once

#include "CoreMinimal.h"

// The path part of a request URL, as routes are bound and matched.
struct FHttpPath
{
	HTTPSERVER_API FHttpPath() = default;
	HTTPSERVER_API FHttpPath(FString InPath) : Path(MoveTemp(InPath)) {}

	HTTPSERVER_API const FString& GetPath() const { return Path; }
	HTTPSERVER_API void SetPath(FString InPath) { Path = MoveTemp(InPath); }
	// A path begins with "/"; the root "/" is valid.
	HTTPSERVER_API bool IsValidPath() const { return Path.StartsWith(TEXT("/"), ESearchCase::CaseSensitive); }
	HTTPSERVER_API bool IsRoot() const { return Path.Equals(TEXT("/"), ESearchCase::CaseSensitive); }

private:
	FString Path;
};
