/*
 * Checks that EXPECT_EQ and ASSERT_EQ fail for strings, names, raw text and arrays of strings that
 * differ in letter case alone, although operator== calls them equal. gtest's SPI macros catch each
 * expected failure and require the given text in its message.
 */
#include "CoreMinimal.h"
#include "StringPrinters.h"
#include "gtest/gtest-spi.h"
#include "gtest/gtest.h"

// The engine's FString and FName equality ignores letter case; the tests' EXPECT_EQ must not.
TEST(CaseSensitiveAssertionTest, NamesAndTextsDifferingOnlyInCaseAreReportedAsDifferent)
{
	EXPECT_TRUE(FString(TEXT("Idle")) == TEXT("IDLE")) << "the engine's own comparison stays case-insensitive";

	// The expected failure's message names the differing value.
	EXPECT_NONFATAL_FAILURE(EXPECT_EQ(FString(TEXT("Idle")), TEXT("IDLE")), "IDLE");
	EXPECT_NONFATAL_FAILURE(EXPECT_EQ(TEXT("IDLE"), FString(TEXT("Idle"))), "Idle");
	EXPECT_NONFATAL_FAILURE(EXPECT_EQ(FString(TEXT("Idle")), FString(TEXT("idle"))), "idle");
	EXPECT_NONFATAL_FAILURE(EXPECT_EQ(FName(TEXT("Idle")), FName(TEXT("IDLE"))), "IDLE");
	EXPECT_NONFATAL_FAILURE(EXPECT_EQ(FName(TEXT("Idle")), TEXT("idle")), "idle");
	// The extra parentheses keep the commas of the braced lists from being read as separators of
	// macro arguments.
	EXPECT_NONFATAL_FAILURE(EXPECT_EQ((TArray<FString>{TEXT("Walk"), TEXT("Idle")}), (TArray<FString>{TEXT("Walk"), TEXT("IDLE")})), "IDLE");
	EXPECT_FATAL_FAILURE(ASSERT_EQ(FString(TEXT("Idle")), TEXT("IDLE")), "IDLE");

	EXPECT_EQ(FString(TEXT("Idle")), TEXT("Idle"));
	EXPECT_EQ(FName(TEXT("Idle")), TEXT("Idle"));
	EXPECT_EQ((TArray<FString>{TEXT("Walk"), TEXT("Idle")}), (TArray<FString>{TEXT("Walk"), TEXT("Idle")}));
}
