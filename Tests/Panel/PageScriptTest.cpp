// The page scripts' string literals: every text reaches the page exactly as the editor holds it.

#include "CoreMinimal.h"
#include "Panel/OrlixAIPageScript.h"
#include "StringPrinters.h"

#include <gtest/gtest.h>

namespace
{
	/** Text from UTF-16 code units, NUL included. */
	FString PageScriptTestUnits(std::initializer_list<TCHAR> Units)
	{
		FString Text;
		for (TCHAR Unit : Units)
		{
			// Added unit by unit, because text taken from a C string would end at the first NUL,
			// and half a surrogate pair cannot be written as a character in a literal.
			Text.AppendChar(Unit);
		}
		return Text;
	}
	/** Reads a single-quoted literal as a script engine would, for the escapes the quoting writes; false on anything else. */
	bool PageScriptTestDecode(const FString& Literal, FString& OutText)
	{
		// The shortest literal accepted is the two quotes of an empty text. A single quote would
		// match as both first and last character, so the length is checked as well.
		if (Literal.Len() < 2 || Literal[0] != TEXT('\'') || Literal[Literal.Len() - 1] != TEXT('\''))
		{
			return false;
		}
		OutText.Empty();
		for (int32 Index = 1; Index < Literal.Len() - 1; ++Index)
		{
			const TCHAR Char = Literal[Index];
			if (Char == TEXT('\'') || Char == TEXT('\r') || Char == TEXT('\n') || Char == 0x2028 || Char == 0x2029)
			{
				return false; // would end the literal or the line
			}
			if (Char != TEXT('\\'))
			{
				OutText.AppendChar(Char);
				continue;
			}
			// Moves on to the character after the backslash, so an escaped apostrophe is handled
			// here and never reaches the check for bare ones.
			const TCHAR Escape = Literal[++Index];
			switch (Escape)
			{
			case TEXT('\\'): OutText.AppendChar(TEXT('\\')); break;
			case TEXT('\''): OutText.AppendChar(TEXT('\'')); break;
			case TEXT('"'): OutText.AppendChar(TEXT('"')); break;
			case TEXT('r'): OutText.AppendChar(TEXT('\r')); break;
			case TEXT('n'): OutText.AppendChar(TEXT('\n')); break;
			case TEXT('t'): OutText.AppendChar(TEXT('\t')); break;
			case TEXT('u'):
				OutText.AppendChar(static_cast<TCHAR>(FCString::Strtoi(*Literal.Mid(Index + 1, 4), nullptr, 16)));
				// Stops on the last digit; the loop's own increment then steps past it.
				Index += 4;
				break;
			// If the quoting starts to write another escape, it needs a case here, or the round
			// trips fail.
			default: return false;
			}
		}
		return true;
	}
}

// Checks each text in two ways. The exact comparison fixes the written form, down to upper-case
// hex digits, and decoding proves that this form really stands for the original text.
TEST(PageScriptTest, HostileTextsAreWrittenAsExactSingleQuotedLiterals)
{
	struct FCase
	{
		FString Text;
		FString Expected;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT(""), TEXT("''"), "empty text is an empty literal"},
		{TEXT("/Game/It's"), TEXT("'/Game/It\\'s'"), "an apostrophe cannot end the literal"},
		{TEXT("say \"hi\""), TEXT("'say \\\"hi\\\"'"), "double quotes are escaped too"},
		{TEXT("C:\\new\\table"), TEXT("'C:\\\\new\\\\table'"), "a backslash stays a backslash, not an escape"},
		{TEXT("a\r\nb\tc"), TEXT("'a\\r\\nb\\tc'"), "line breaks and tabs"},
		{PageScriptTestUnits({TEXT('x'), 0x2028, 0x2029}), TEXT("'x\\u2028\\u2029'"), "line and paragraph separators end a script line"},
		{PageScriptTestUnits({TEXT('n'), 0, 0x1B, 0x7F}), TEXT("'n\\u0000\\u001B\\u007F'"), "other control characters"},
		{TEXT("</script><b>x</b>"), TEXT("'</script><b>x</b>'"), "markup is text inside a script literal"},
		{FString(TEXT("\U0001F600")), FString(TEXT("'\U0001F600'")), "an astral character passes whole"},
		{PageScriptTestUnits({TEXT('h'), 0xD83D}), TEXT("'h\\uD83D'"), "an unpaired surrogate half is kept, escaped"},
		{TEXT("Ünïcödé ✓"), TEXT("'Ünïcödé ✓'"), "other text is unchanged"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FString Literal = OrlixAIPageScript::QuoteString(Case.Text);
		EXPECT_EQ(Literal, Case.Expected);
		FString Decoded;
		ASSERT_TRUE(PageScriptTestDecode(Literal, Decoded));
		EXPECT_EQ(Decoded, Case.Text);
	}
}

// Covers the values no table could list: all 65536 units in one text. As they rise in order,
// 0xDBFF is followed directly by 0xDC00, which makes one valid surrogate pair among halves that
// have no partner.
TEST(PageScriptTest, EveryUtf16CodeUnitSurvivesTheRoundTrip)
{
	FString Every;
	// The counter is wider than 16 bits on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
	// the loop would never end.
	for (uint32 Unit = 0; Unit <= 0xFFFF; ++Unit)
	{
		Every.AppendChar(static_cast<TCHAR>(Unit));
	}
	FString Decoded;
	ASSERT_TRUE(PageScriptTestDecode(OrlixAIPageScript::QuoteString(Every), Decoded));
	EXPECT_EQ(Decoded, Every);
}

// Compares whole calls, including the "window.x &&" in front, which makes a call do nothing on a
// page that has not defined the callback.
TEST(PageScriptTest, CallbacksQuoteEveryTextArgument)
{
	// Fields not set here keep their defaults, which show up as the false in third and in last
	// place.
	FOrlixAIInitialState State;
	State.ActiveBlueprintPath = TEXT("/Game/O'Brien\\BP");
	State.bServerRunning = true;
	State.ModelDisplayName = TEXT("Claude \"Sonnet\"");
	State.ThinkingMode = TEXT("enabled");
	State.ThinkingModeDisplayName = TEXT("Budget");
	State.ThinkingBudgetTokens = 10000;
	State.EffortLevel = TEXT("high");
	State.bSignedIn = true;
	State.Email = TEXT("o'neil@example.com\n");
	State.bConsentKnown = true;
	EXPECT_EQ(OrlixAIPageScript::InitialStateCall(State),
		TEXT("window.onInitialState && window.onInitialState('/Game/O\\'Brien\\\\BP', true, false, 'Claude \\\"Sonnet\\\"', 'enabled', 'Budget', 10000, 'high', true, 'o\\'neil@example.com\\n', true, false)"));

	EXPECT_EQ(OrlixAIPageScript::BlueprintChangedCall(TEXT("")), TEXT("window.onBlueprintChanged && window.onBlueprintChanged('')"));
	// The event's data is already JSON and goes in as an object, without quoting. Its apostrophe
	// stays bare because it sits inside a double-quoted string.
	EXPECT_EQ(OrlixAIPageScript::AgentEventCall(TEXT("text_delta"), TEXT("{\"text\":\"a'b\"}")),
		TEXT("window.onAgentEvent && window.onAgentEvent('text_delta', {\"text\":\"a'b\"})"));
	EXPECT_EQ(OrlixAIPageScript::UserMessageBroadcastCall(TEXT("it's\r\n")),
		TEXT("window.onUserMessageBroadcast && window.onUserMessageBroadcast('it\\'s\\r\\n')"));
	EXPECT_EQ(OrlixAIPageScript::SessionIdAssignedCall(TEXT("0b7c")), TEXT("window.onSessionIdAssigned && window.onSessionIdAssigned('0b7c')"));
	EXPECT_EQ(OrlixAIPageScript::UpdateInstallResultCall(false, TEXT("disk\tfull\\")),
		TEXT("window.onUpdateInstallResult && window.onUpdateInstallResult({ok:false,error:'disk\\tfull\\\\'})"));
	EXPECT_EQ(OrlixAIPageScript::ClipboardImageCall(TEXT("clipboard_3.png"), TEXT("/p/Saved/O'Neil/clipboard_3.png")),
		TEXT("window.onClipboardImage && window.onClipboardImage({filename:'clipboard_3.png',path:'file:///p/Saved/O\\'Neil/clipboard_3.png'})"));
}
