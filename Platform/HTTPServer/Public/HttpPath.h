#pragma once

#include "CoreMinimal.h"

// The path part of a request URL, as routes are bound and matched.
struct FHttpPath
{
	FHttpPath() = default;
	FHttpPath(FString InPath) : Path(MoveTemp(InPath)) {}

	const FString& GetPath() const { return Path; }
	void SetPath(FString InPath) { Path = MoveTemp(InPath); }
	// A path begins with "/"; the root "/" is valid.
	bool IsValidPath() const { return Path.StartsWith(TEXT("/"), ESearchCase::CaseSensitive); }
	bool IsRoot() const { return Path.Equals(TEXT("/"), ESearchCase::CaseSensitive); }

private:
	FString Path;
};
