#include "Panel/OrlixAIPageScript.h"

namespace
{
	const TCHAR* PageScriptBool(bool bValue)
	{
		return bValue ? TEXT("true") : TEXT("false");
	}

	bool PageScriptIsHighSurrogate(TCHAR Char)
	{
		return Char >= 0xD800 && Char <= 0xDBFF;
	}

	bool PageScriptIsLowSurrogate(TCHAR Char)
	{
		return Char >= 0xDC00 && Char <= 0xDFFF;
	}

	/** Characters a single-quoted literal cannot hold as they are, or that would end the script's line. */
	bool PageScriptNeedsUnicodeEscape(TCHAR Char)
	{
		// Tab, CR and LF also lie below 0x20, but QuoteString's switch has already given them
		// their short escapes.
		return Char < 0x20 || (Char >= 0x7F && Char <= 0x9F) || Char == 0x2028 || Char == 0x2029;
	}

	void PageScriptAppendUnicodeEscape(FString& Out, TCHAR Char)
	{
		Out.Appendf(TEXT("\\u%04X"), static_cast<uint32>(Char));
	}
}

FString OrlixAIPageScript::QuoteString(const FString& Text)
{
	FString Out;
	Out.Reserve(Text.Len() + 2);
	Out.AppendChar(TEXT('\''));
	const int32 Length = Text.Len();
	for (int32 Index = 0; Index < Length; ++Index)
	{
		const TCHAR Char = Text[Index];
		// In these cases "continue" moves the outer loop to the next character; "break" leaves
		// only the switch and goes on to the surrogate checks.
		switch (Char)
		{
		case TEXT('\\'): Out.Append(TEXT("\\\\")); continue;
		case TEXT('\''): Out.Append(TEXT("\\'")); continue;
		case TEXT('"'): Out.Append(TEXT("\\\"")); continue;
		case TEXT('\r'): Out.Append(TEXT("\\r")); continue;
		case TEXT('\n'): Out.Append(TEXT("\\n")); continue;
		case TEXT('\t'): Out.Append(TEXT("\\t")); continue;
		default: break;
		}
		if (PageScriptIsHighSurrogate(Char) && Index + 1 < Length && PageScriptIsLowSurrogate(Text[Index + 1]))
		{
			// A whole astral character passes unchanged.
			Out.AppendChar(Char);
			Out.AppendChar(Text[++Index]);
		}
		else if (PageScriptIsHighSurrogate(Char) || PageScriptIsLowSurrogate(Char) || PageScriptNeedsUnicodeEscape(Char))
		{
			// An unpaired surrogate half would not survive the script's trip through UTF-8; escaped, the page gets it back.
			PageScriptAppendUnicodeEscape(Out, Char);
		}
		else
		{
			Out.AppendChar(Char);
		}
	}
	Out.AppendChar(TEXT('\''));
	return Out;
}

FString OrlixAIPageScript::InitialStateCall(const FOrlixAIInitialState& State)
{
	// The values are matched to the page's parameters by position alone, so pattern, argument list
	// and page must change together.
	return FString::Printf(TEXT("window.onInitialState && window.onInitialState(%s, %s, %s, %s, %s, %s, %d, %s, %s, %s, %s, %s)"),
		*QuoteString(State.ActiveBlueprintPath), PageScriptBool(State.bServerRunning), PageScriptBool(State.bHasApiKey),
		*QuoteString(State.ModelDisplayName), *QuoteString(State.ThinkingMode), *QuoteString(State.ThinkingModeDisplayName),
		State.ThinkingBudgetTokens, *QuoteString(State.EffortLevel), PageScriptBool(State.bSignedIn), *QuoteString(State.Email),
		PageScriptBool(State.bConsentKnown), PageScriptBool(State.bConsented));
}

FString OrlixAIPageScript::BlueprintChangedCall(const FString& BlueprintPath)
{
	return FString::Printf(TEXT("window.onBlueprintChanged && window.onBlueprintChanged(%s)"), *QuoteString(BlueprintPath));
}

FString OrlixAIPageScript::AgentEventCall(const FString& Type, const FString& EventJson)
{
	// EventJson is not quoted, so the page receives an object rather than text; the caller must
	// pass one complete JSON value.
	return FString::Printf(TEXT("window.onAgentEvent && window.onAgentEvent(%s, %s)"), *QuoteString(Type), *EventJson);
}

FString OrlixAIPageScript::UserMessageBroadcastCall(const FString& Text)
{
	return FString::Printf(TEXT("window.onUserMessageBroadcast && window.onUserMessageBroadcast(%s)"), *QuoteString(Text));
}

FString OrlixAIPageScript::SessionIdAssignedCall(const FString& SessionId)
{
	return FString::Printf(TEXT("window.onSessionIdAssigned && window.onSessionIdAssigned(%s)"), *QuoteString(SessionId));
}

FString OrlixAIPageScript::UpdateInstallResultCall(bool bOk, const FString& Error)
{
	return FString::Printf(TEXT("window.onUpdateInstallResult && window.onUpdateInstallResult({ok:%s,error:%s})"), PageScriptBool(bOk), *QuoteString(Error));
}

FString OrlixAIPageScript::ClipboardImageCall(const FString& Filename, const FString& AbsolutePath)
{
	return FString::Printf(TEXT("window.onClipboardImage && window.onClipboardImage({filename:%s,path:%s})"), *QuoteString(Filename),
		*QuoteString(TEXT("file://") + AbsolutePath));
}
