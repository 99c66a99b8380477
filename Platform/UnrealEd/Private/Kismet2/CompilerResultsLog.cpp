#include "Kismet2/CompilerResultsLog.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/Class.h"
#include "UObject/Object.h"

namespace
{
	/** An object named in a message. */
	class FObjectNameToken : public IMessageToken
	{
	public:
		explicit FObjectNameToken(const FText& InText) { CachedText = InText; }
		EMessageToken::Type GetType() const override { return EMessageToken::Object; }
	};

	/** A node or pin of a graph named in a message. */
	class FEdGraphToken : public IMessageToken
	{
	public:
		explicit FEdGraphToken(const FText& InText) { CachedText = InText; }
		EMessageToken::Type GetType() const override { return EMessageToken::EdGraph; }
	};
}

TSharedPtr<IMessageToken> FCompilerResultsLog::MakeArgumentToken(const UEdGraphNode* Node)
{
	return MakeArgumentToken(static_cast<const UObject*>(Node));
}

TSharedPtr<IMessageToken> FCompilerResultsLog::MakeArgumentToken(const UEdGraphPin* Pin)
{
	if (!Pin || !Pin->GetOwningNode())
	{
		return nullptr;
	}
	const FText Name = Pin->GetDisplayName();
	return MakeShared<FEdGraphToken>(Name.IsEmpty() ? FText::FromString(TEXT("<Unnamed>")) : Name);
}

TSharedPtr<IMessageToken> FCompilerResultsLog::MakeArgumentToken(const UObject* Object)
{
	if (!Object)
	{
		return MakeShared<FEdGraphToken>(FText::FromString(TEXT("<None>")));
	}
	if (const UEdGraphNode* Node = Cast<UEdGraphNode>(Object))
	{
		return MakeShared<FEdGraphToken>(Node->GetNodeTitle(ENodeTitleType::ListView));
	}
	if (const UField* Field = Cast<UField>(Object))
	{
		return MakeShared<FEdGraphToken>(Field->GetDisplayNameText());
	}
	return MakeShared<FObjectNameToken>(FText::FromString(Object->GetName()));
}

TSharedPtr<IMessageToken> FCompilerResultsLog::MakeArgumentToken(const TCHAR* String)
{
	return FTextToken::Create(FText::FromString(String));
}

TSharedRef<FTokenizedMessage> FCompilerResultsLog::AddMessage(
	EMessageSeverity::Type Severity, const TCHAR* Format, const TArray<TSharedPtr<IMessageToken>>& Arguments)
{
	// Split as the editor splits a message: the text before each "@@" is a part of its own, kept as written even
	// when empty, and the message reads its parts joined by spaces, so "Pins @@ and @@" reads with two spaces on
	// each side of a name. Text after the last argument is a part only when there is some; with no argument left,
	// the rest is plain text, "@@" and all.
	TSharedRef<FTokenizedMessage> Message = FTokenizedMessage::Create(Severity);
	const FString Text(Format);
	int32 Start = 0;
	for (const TSharedPtr<IMessageToken>& Argument : Arguments)
	{
		const int32 Marker = Text.Find(TEXT("@@"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
		if (Marker == INDEX_NONE)
		{
			break;
		}
		Message->AddText(FText::FromString(Text.Mid(Start, Marker - Start)));
		if (Argument)
		{
			Message->AddToken(Argument.ToSharedRef());
		}
		Start = Marker + 2;
		if (Start >= Text.Len())
		{
			Messages.Add(Message);
			return Message;
		}
	}
	Message->AddText(FText::FromString(Text.Mid(Start)));
	Messages.Add(Message);
	return Message;
}

void FCompilerResultsLog::Append(const FCompilerResultsLog& Other)
{
	Messages.Append(Other.Messages);
	NumErrors += Other.NumErrors;
	NumWarnings += Other.NumWarnings;
}
