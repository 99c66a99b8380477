#include "Dom/JsonValue.h"
#include "Providers/OrlixAIKeptText.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
	FString Units(std::u16string_view Text)
	{
		return FString(std::u16string(Text));
	}

	/** Text of Len units of ASCII with Unit at each place in Places (units not placed cycle through the alphabet). */
	FString AsciiWith(int32 Len, std::initializer_list<int32> Places, char16_t Unit)
	{
		std::u16string Text;
		for (int32 Index = 0; Index < Len; ++Index)
		{
			Text.push_back(static_cast<char16_t>(u'a' + Index % 26));
		}
		for (const int32 Place : Places)
		{
			Text[static_cast<size_t>(Place)] = Unit;
		}
		return FString(Text);
	}

	/** The UTF-8 bytes each unit takes, all of them in the basic plane and none a surrogate. */
	int32 Utf8LenOfBasicPlaneUnits(const FString& Text)
	{
		int32 Len = 0;
		for (const TCHAR Unit : Text)
		{
			Len += Unit < 0x80 ? 1 : Unit < 0x800 ? 2 : 3;
		}
		return Len;
	}
}

// A finished block's text is kept in UTF-8 exactly when that form is the smaller and reads back as the same units;
// either way the value reads back unit for unit. The ASCII runs are written eight units at a time, so characters
// beyond ASCII sit at each place of a group and across the 256-unit parts the text is written in.
TEST(KeptTextTest, TextIsKeptInItsSmallerFormAndReadsBackUnitForUnit)
{
	struct FCase
	{
		FString Text;
		bool bUtf8;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT(""), false, "empty text"},
		{TEXT("Hello, world"), true, "ASCII"},
		{AsciiWith(8, {}, u'a'), true, "one group of eight"},
		{AsciiWith(1000, {}, u'a'), true, "long ASCII"},
		{Units(u"caf\u00e9 na\u00efve"), true, "two-byte characters"},
		{Units(u"The Then pin \u2014 wired"), true, "a dash of three bytes in ASCII text"},
		{AsciiWith(600, {0, 7, 8, 15, 255, 256, 511, 512, 599}, u'\u2014'), true, "dashes at each end of groups and parts"},
		{AsciiWith(23, {22}, u'\u00e9'), true, "a character beyond ASCII among the last units"},
		{Units(u"\u043f\u0440\u0438\u0432\u0435\u0442"), false, "two-byte characters only: no smaller"},
		{Units(u"\u4f60\u597d\u4e16\u754c"), false, "Chinese: larger in UTF-8"},
		{Units(u"\u4f60\u597d\u4e16\u754c\u4f60\u597d\u4e16\u754c") + AsciiWith(300, {}, u'a'), true, "Chinese before enough ASCII"},
		{AsciiWith(300, {}, u'a') + FString::ChrN(700, TCHAR(0x4E0A)), false, "ASCII before more Chinese"},
		{Units(u"door \U0001F6AA open"), false, "a character outside the basic plane (a surrogate pair)"},
		{Units(u"lone \xD800 high"), false, "a lone high surrogate"},
		{AsciiWith(40, {33}, u'\xDC00'), false, "a lone low surrogate after a group of ASCII"},
		{AsciiWith(16, {3}, u'\0'), false, "NUL"},
		{AsciiWith(16, {9}, u'\xFFFE'), false, "U+FFFE"},
		{AsciiWith(16, {15}, u'\xFFFF'), false, "U+FFFF"},
		{AsciiWith(16, {4}, u'\xFFFD'), true, "U+FFFD, which reads back"},
		{AsciiWith(16, {4}, u'\x7F'), true, "DEL, the last ASCII unit"},
		{AsciiWith(16, {4}, u'\x80'), true, "the first unit of two bytes"},
		{AsciiWith(16, {4}, u'\x800'), true, "the first unit of three bytes"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FUtf8String Utf8;
		ASSERT_EQ(OrlixAIKeptText::TryEncodeUtf8(Case.Text, Utf8), Case.bUtf8);
		if (Case.bUtf8)
		{
			EXPECT_EQ(Utf8.Len(), Utf8LenOfBasicPlaneUnits(Case.Text));
		}
		const TSharedRef<FJsonValue> Value = OrlixAIKeptText::MakeStringValue(Case.Text);
		EXPECT_EQ(Value->Type, EJson::String);
		const FString ReadBack = Value->AsString();
		EXPECT_EQ(std::u16string(*ReadBack, ReadBack.Len()), std::u16string(*Case.Text, Case.Text.Len()));
	}
}
