// A session's call is judged as its tool receives it: the in-process call hands the handler its arguments as JSON
// text, so a number the decoder made that JSON cannot hold reaches the tool as null, as the session's log shows it.
#include "EditSessionCall.h"
#include "Dom/JsonValue.h"
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{
	std::string Utf8(const FString& Text)
	{
		return TCHAR_TO_UTF8(*Text);
	}
}

TEST(EditSessionCallTest, ACallAsSentHoldsWhatItsLogLineHolds)
{
	const TSharedPtr<FJsonObject> Operation = MakeShared<FJsonObject>();
	Operation->SetNumberField(TEXT("priority_order"), -std::numeric_limits<double>::infinity());
	Operation->SetNumberField(TEXT("crossfade_duration"), std::numeric_limits<double>::quiet_NaN());
	Operation->SetNumberField(TEXT("index"), std::numeric_limits<double>::infinity());
	Operation->SetNumberField(TEXT("weight"), 1e300);
	Operation->SetStringField(TEXT("name"), TEXT("\u00c9tat"));
	FEditSessionCall Call;
	Call.Tool = TEXT("manage_state_machine");
	Call.Args = MakeShared<FJsonObject>();
	Call.Args->SetArrayField(TEXT("operations"), {MakeShared<FJsonValueObject>(Operation)});
	Call.bThroughAgent = true;

	const FEditSessionCall Sent = Call.AsSent();

	EXPECT_EQ(Utf8(Sent.ToJsonLine()), Utf8(Call.ToJsonLine()));
	EXPECT_EQ(Utf8(Sent.Tool), "manage_state_machine");
	EXPECT_TRUE(Sent.bThroughAgent);
	EXPECT_FALSE(Sent.bInsideOpenTransaction);
	ASSERT_EQ(Sent.Operations().Num(), 1);
	const FJsonObject& SentOperation = *Sent.Operations()[0];
	for (const TCHAR* NonFinite : {TEXT("priority_order"), TEXT("crossfade_duration"), TEXT("index")})
	{
		double Number = 0.0;
		EXPECT_FALSE(SentOperation.TryGetNumberField(NonFinite, Number)) << TCHAR_TO_UTF8(NonFinite);
		EXPECT_TRUE(SentOperation.HasTypedField<EJson::Null>(NonFinite)) << TCHAR_TO_UTF8(NonFinite);
	}
	EXPECT_EQ(SentOperation.GetNumberField(TEXT("weight")), 1e300);
	EXPECT_EQ(Utf8(SentOperation.GetStringField(TEXT("name"))), "\u00c9tat");
}
