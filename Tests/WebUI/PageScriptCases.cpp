// Prints, one JSON line per case, a script the editor's builders make for the chat page together with the
// arguments the page's callback must receive. The Chromium test runs each script in the page and compares.
// Output is ASCII only: every character outside printable ASCII is written as \uXXXX (UTF-16 code units).
#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Agent/OrlixAIAgentJson.h"
#include "OrlixAIMessageQueue.h"
#include "Panel/OrlixAIPageScript.h"

#include <cstdio>

namespace
{
	FString CasesJsonString(const FString& Text)
	{
		FString Out(TEXT("\""));
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			const TCHAR Char = Text[Index];
			if (Char >= 0x20 && Char <= 0x7E && Char != TEXT('"') && Char != TEXT('\\'))
			{
				Out.AppendChar(Char);
			}
			else
			{
				Out.Appendf(TEXT("\\u%04X"), static_cast<uint32>(Char));
			}
		}
		Out.AppendChar(TEXT('"'));
		return Out;
	}

	// ExpectedArgsJson goes into the line unquoted, so it must already be a JSON array in
	// printable ASCII. The other three are plain text and are quoted here, which also keeps a line
	// break inside a script from splitting the line.
	void CasesPrint(const FString& Name, const FString& Callback, const FString& Script, const FString& ExpectedArgsJson)
	{
		const FString Line = FString::Printf(TEXT("{\"case\":%s,\"callback\":%s,\"script\":%s,\"expect\":%s}"), *CasesJsonString(Name),
			*CasesJsonString(Callback), *CasesJsonString(Script), *ExpectedArgsJson);
		std::printf("%s\n", FTCHARToUTF8(*Line).Get());
	}

	FString CasesWithNul()
	{
		FString Text(TEXT("before"));
		Text.AppendChar(TEXT('\0'));
		Text.Append(TEXT("after"));
		return Text;
	}

	struct FHostileValue
	{
		const TCHAR* Name;
		FString Text;
	};

	// Each text goes through all the callbacks below. U+2028 and U+2029 ended a line inside
	// JavaScript string literals before ES2019, a closing tag would end an inline script, and text
	// that ran as code would leave window.__pwned set.
	TArray<FHostileValue> CasesHostileValues()
	{
		return {
			{TEXT("apostrophes"), TEXT("it's 'quoted'")},
			{TEXT("double quotes"), TEXT("say \"hi\"")},
			{TEXT("backslashes"), TEXT("C:\\Users\\dev\\ and \\' and \\\\")},
			{TEXT("line breaks"), TEXT("one\r\ntwo\nthree\rfour")},
			{TEXT("tab"), TEXT("a\tb")},
			{TEXT("line and paragraph separators"), TEXT("a\u2028b\u2029c")},
			{TEXT("NUL"), CasesWithNul()},
			{TEXT("other control characters"), TEXT("\x01\x1f\x7f\x85")},
			{TEXT("closing script tag"), TEXT("</script><script>window.__pwned=1</script>")},
			{TEXT("astral characters"), TEXT("\U0001F600 \U0001D11E")},
			{TEXT("template and HTML"), TEXT("${window.__pwned=1} `x` <b>&amp;</b>")},
			{TEXT("empty"), TEXT("")},
		};
	}
}

int main()
{
	for (const FHostileValue& Value : CasesHostileValues())
	{
		const FString Quoted = CasesJsonString(Value.Text);
		const FString Name(Value.Name);

		// The text fields share one value, so each text position is tried with each kind of
		// character. The two false entries in the expected array belong to arguments this block
		// sets nothing for, and -7 shows that a negative number keeps its sign.
		FOrlixAIInitialState State;
		State.ActiveBlueprintPath = Value.Text;
		State.bServerRunning = true;
		State.ModelDisplayName = Value.Text;
		State.ThinkingMode = Value.Text;
		State.ThinkingModeDisplayName = Value.Text;
		State.ThinkingBudgetTokens = -7;
		State.EffortLevel = Value.Text;
		State.bSignedIn = true;
		State.Email = Value.Text;
		State.bConsentKnown = true;
		CasesPrint(Name, TEXT("onInitialState"), OrlixAIPageScript::InitialStateCall(State),
			FString::Printf(TEXT("[%s,true,false,%s,%s,%s,-7,%s,true,%s,true,false]"), *Quoted, *Quoted, *Quoted, *Quoted, *Quoted, *Quoted));

		CasesPrint(Name, TEXT("onBlueprintChanged"), OrlixAIPageScript::BlueprintChangedCall(Value.Text), TEXT("[") + Quoted + TEXT("]"));
		CasesPrint(Name, TEXT("onUserMessageBroadcast"), OrlixAIPageScript::UserMessageBroadcastCall(Value.Text), TEXT("[") + Quoted + TEXT("]"));
		CasesPrint(Name, TEXT("onSessionIdAssigned"), OrlixAIPageScript::SessionIdAssignedCall(Value.Text), TEXT("[") + Quoted + TEXT("]"));
		CasesPrint(Name, TEXT("onUpdateInstallResult"), OrlixAIPageScript::UpdateInstallResultCall(false, Value.Text),
			FString::Printf(TEXT("[{\"ok\":false,\"error\":%s}]"), *Quoted));
		CasesPrint(Name, TEXT("onClipboardImage"), OrlixAIPageScript::ClipboardImageCall(Value.Text, TEXT("/p/") + Value.Text),
			FString::Printf(TEXT("[{\"filename\":%s,\"path\":%s}]"), *Quoted, *CasesJsonString(TEXT("file:///p/") + Value.Text)));

		// Agent events as the agent writes them: the condensed writer's object and the streamed-text template.
		TSharedPtr<FJsonObject> Event = MakeShared<FJsonObject>();
		Event->SetStringField(TEXT("type"), TEXT("tool_result"));
		Event->SetStringField(TEXT("result"), Value.Text);
		CasesPrint(Name, TEXT("onAgentEvent"), OrlixAIPageScript::AgentEventCall(TEXT("tool_result"), OrlixAIAgentJson::CondenseJsonObject(Event)),
			FString::Printf(TEXT("[\"tool_result\",{\"type\":\"tool_result\",\"result\":%s}]"), *Quoted));
		// The template already holds the quotes around the text, so EscapeStreamText has to return
		// the inside of a JSON string without quotes of its own.
		const FString Delta = FString::Printf(TEXT("{\"type\":\"text_delta\",\"text\":\"%s\"}"), *OrlixAIAgentJson::EscapeStreamText(Value.Text));
		CasesPrint(Name + TEXT(" (stream)"), TEXT("onAgentEvent"), OrlixAIPageScript::AgentEventCall(TEXT("text_delta"), Delta),
			FString::Printf(TEXT("[\"text_delta\",{\"type\":\"text_delta\",\"text\":%s}]"), *Quoted));

		// The queue's JSON array, as run control sends it with every change of the queue.
		FOrlixAIMessageQueue Queue;
		// A new queue for each value keeps the array at one entry. The id is taken from Enqueue
		// because the expected entry has to repeat it.
		const FString Id = Queue.Enqueue(Value.Text, TEXT("[]"), TEXT("[]"));
		// The outer brackets are the argument list and the inner ones the queue itself: the
		// callback gets one argument, an array.
		CasesPrint(Name, TEXT("onQueueState"), TEXT("window.onQueueState && window.onQueueState(") + Queue.ToJson() + TEXT(")"),
			FString::Printf(TEXT("[[{\"id\":%s,\"text\":%s}]]"), *CasesJsonString(Id), *Quoted));
	}
	return 0;
}
