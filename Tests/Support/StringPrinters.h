#pragma once

#include "CoreMinimal.h"
#include "gtest/gtest.h"
#include "StringPrinters.h"
#include <ostream>
#include <type_traits>

// GoogleTest prints these in failure messages as UTF-8.
void PrintTo(const FString& Value, std::ostream* Os);
void PrintTo(const FName& Value, std::ostream* Os);

// FString's and FName's operator== ignore letter case, as the engine's do, so a plain comparison would pass a
// tool that answers "Idle" where "IDLE" was asked for. EXPECT_EQ and ASSERT_EQ reach the overloads below by
// argument-dependent lookup wherever this header is included: names, codes and messages are compared exactly.
namespace OrlixTestText
{
	template <typename T>
	concept CNameOrString = std::is_same_v<T, FString> || std::is_same_v<T, FName>;

	template <typename T>
	concept CText = CNameOrString<T> || std::is_convertible_v<const T&, const TCHAR*>;

	inline FString ToText(const FString& Value) { return Value; }
	inline FString ToText(const FName& Value) { return Value.ToString(); }
	inline FString ToText(const TCHAR* Value) { return FString(Value); }

	// Exact, letter case included.
	bool Equals(const FString& A, const FString& B);
	bool Equals(const TArray<FString>& A, const TArray<FString>& B);
}

template <typename T1, typename T2>
	requires(OrlixTestText::CText<T1> && OrlixTestText::CText<T2>
		&& (OrlixTestText::CNameOrString<T1> || OrlixTestText::CNameOrString<T2>))
::testing::AssertionResult CmpHelperEQ(const char* LhsExpression, const char* RhsExpression, const T1& Lhs, const T2& Rhs)
{
	const FString LhsText = OrlixTestText::ToText(Lhs);
	const FString RhsText = OrlixTestText::ToText(Rhs);
	if (OrlixTestText::Equals(LhsText, RhsText))
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::internal::CmpHelperEQFailure(LhsExpression, RhsExpression, LhsText, RhsText);
}

template <typename T1, typename T2>
	requires(std::is_same_v<T1, TArray<FString>> && std::is_same_v<T2, TArray<FString>>)
::testing::AssertionResult CmpHelperEQ(const char* LhsExpression, const char* RhsExpression, const T1& Lhs, const T2& Rhs)
{
	if (OrlixTestText::Equals(Lhs, Rhs))
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::internal::CmpHelperEQFailure(LhsExpression, RhsExpression, Lhs, Rhs);
}
