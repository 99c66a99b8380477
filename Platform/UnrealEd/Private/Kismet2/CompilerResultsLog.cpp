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
	TSharedRef<FTokenizedMessage> Message = FTokenizedMessage::Create(Severity);
	const FString Text(Format);
	int32 Start = 0;
	int32 ArgumentIndex = 0;
	while (Start <= Text.Len())
	{
		const int32 Marker = Text.Find(TEXT("@@"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
		const int32 End = Marker == INDEX_NONE ? Text.Len() : Marker;
		const FString Piece = Text.Mid(Start, End - Start).TrimStartAndEnd();
		if (!Piece.IsEmpty())
		{
			Message->AddText(FText::FromString(Piece));
		}
		if (Marker == INDEX_NONE)
		{
			break;
		}
		if (Arguments.IsValidIndex(ArgumentIndex))
		{
			if (const TSharedPtr<IMessageToken>& Argument = Arguments[ArgumentIndex++])
			{
				Message->AddToken(Argument.ToSharedRef());
			}
		}
		Start = Marker + 2;
	}
	Messages.Add(Message);
	return Message;
}

void FCompilerResultsLog::Append(const FCompilerResultsLog& Other)
{
	Messages.Append(Other.Messages);
	NumErrors += Other.NumErrors;
	NumWarnings += Other.NumWarnings;
}
