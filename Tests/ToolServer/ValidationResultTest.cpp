#include "OrlixAIValidation.h"
#include "StringPrinters.h"
#include "ValidatorCases.h"
#include <gtest/gtest.h>

TEST(ValidationResultTest, AddErrorInvalidatesAndKeepsErrorsInOrder)
{
	FValidationResult Result;
	EXPECT_TRUE(Result.bValid);
	Result.AddError(TEXT("blueprint"), TEXT("field is required"));
	Result.AddError(TEXT("operations"), TEXT("must be an array"));
	Result.AddError(TEXT("operations[0].action"), TEXT("'action' is required"));
	EXPECT_FALSE(Result.bValid);
	ASSERT_EQ(Result.Errors.Num(), 3);
	EXPECT_EQ(Result.Errors[2].Field, TEXT("operations[0].action"));

	FValidationResult EmptyTexts;
	EmptyTexts.AddError(FString(), FString());
	EXPECT_FALSE(EmptyTexts.bValid);
}

TEST(ValidationResultTest, RendersTheFailureEnvelopeInThePrettyTextForm)
{
	FValidationResult Result;
	Result.AddError(TEXT("blueprint"), TEXT("field is required"));
	Result.AddError(TEXT("operations"), TEXT("'operations' array is required"));
	EXPECT_EQ(Result.ToJsonString(),
		FString(TEXT("{\n\t\"success\": false,\n\t\"error\":\n\t{\n\t\t\"error_code\": \"VALIDATION_ERROR\",\n\t\t\"message\": \"field is required\",\n")
				TEXT("\t\t\"suggestions\": [\n\t\t\t\"Field 'blueprint': field is required\",\n\t\t\t\"Field 'operations': 'operations' array is required\"\n\t\t]\n\t}\n}")));

	const TSharedPtr<FJsonObject> Parsed = ParseArgs(TCHAR_TO_UTF8(*Result.ToJsonString()));
	ASSERT_TRUE(Parsed.IsValid());
	EXPECT_EQ(Parsed->GetObjectField(TEXT("error"))->GetStringField(TEXT("error_code")), TEXT("VALIDATION_ERROR"));
}

TEST(ValidationResultTest, AResultWithoutErrorsStillRendersAFailureWithoutMessage)
{
	EXPECT_EQ(FValidationResult().ToJsonString(),
		FString(TEXT("{\n\t\"success\": false,\n\t\"error\":\n\t{\n\t\t\"error_code\": \"VALIDATION_ERROR\",\n\t\t\"suggestions\": []\n\t}\n}")));
}
