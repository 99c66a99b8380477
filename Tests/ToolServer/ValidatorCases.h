#pragma once

#include "CoreMinimal.h"
#include "OrlixAIValidation.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// One row of a validator table: the arguments as JSON text (null: no arguments object) and the errors
// expected, as (Field, Message) pairs in order; no errors means valid.
struct FValidatorCase
{
	const char* Why;
	const char* ArgsJson;
	std::vector<std::pair<std::string, std::string>> Errors;
};

inline TSharedPtr<FJsonObject> ParseArgs(const char* Json)
{
	TSharedPtr<FJsonObject> Object;
	if (Json)
	{
		const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(FString(UTF8_TO_TCHAR(Json)));
		EXPECT_TRUE(FJsonSerializer::Deserialize(Reader, Object)) << "fixture is no JSON object: " << Json;
	}
	return Object;
}

// Messages and fields are compared exactly, letter case included.
inline void ExpectCases(FValidationResult (*Validate)(const TSharedPtr<FJsonObject>&), const std::vector<FValidatorCase>& Cases)
{
	for (const FValidatorCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FValidationResult Result = Validate(ParseArgs(Case.ArgsJson));
		std::vector<std::pair<std::string, std::string>> Actual;
		for (const FValidationError& Error : Result.Errors)
		{
			Actual.emplace_back(TCHAR_TO_UTF8(*Error.Field), TCHAR_TO_UTF8(*Error.Message));
		}
		EXPECT_EQ(Actual, Case.Errors);
		EXPECT_EQ(Result.bValid, Case.Errors.empty());
	}
}

inline const std::pair<std::string, std::string> NullArguments{"arguments", "Arguments object is null"};
