#include "Kismet2/CompilerResultsLog.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraph/EdGraphSchema.h"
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

TArray<TSharedRef<IMessageToken>> FCompilerResultsLog::MakeArgumentTokens(const UEdGraphNode* Node) const
{
	return MakeArgumentTokens(static_cast<const UObject*>(Node));
}

TArray<TSharedRef<IMessageToken>> FCompilerResultsLog::MakeArgumentTokens(const UEdGraphPin* Pin) const
{
	if (!Pin || !Pin->GetOwningNode())
	{
		return {};
	}
	const FText Name = Pin->GetDisplayName();
	TArray<TSharedRef<IMessageToken>> Tokens = {MakeShared<FEdGraphToken>(Name.IsEmpty() ? FText::FromString(TEXT("<Unnamed>")) : Name)};
	AddMacroInstanceTokens(Pin->GetOwningNode(), Tokens);
	return Tokens;
}

TArray<TSharedRef<IMessageToken>> FCompilerResultsLog::MakeArgumentTokens(const UObject* Object) const
{
	if (!Object)
	{
		return {MakeShared<FEdGraphToken>(FText::FromString(TEXT("<None>")))};
	}
	if (const UEdGraphNode* Node = Cast<UEdGraphNode>(Object))
	{
		TArray<TSharedRef<IMessageToken>> Tokens = {MakeShared<FEdGraphToken>(Node->GetNodeTitle(ENodeTitleType::ListView))};
		AddMacroInstanceTokens(Node, Tokens);
		return Tokens;
	}
	if (const UField* Field = Cast<UField>(Object))
	{
		return {MakeShared<FEdGraphToken>(Field->GetDisplayNameText())};
	}
	return {MakeShared<FObjectNameToken>(FText::FromString(Object->GetName()))};
}

TArray<TSharedRef<IMessageToken>> FCompilerResultsLog::MakeArgumentTokens(const TCHAR* String) const
{
	return {FTextToken::Create(FText::FromString(String))};
}

void FCompilerResultsLog::AddMacroInstanceTokens(const UEdGraphNode* Node, TArray<TSharedRef<IMessageToken>>& OutTokens) const
{
	// The engine asks of every node named whether its graph is a macro's, so a macro graph's own node, named where no
	// expansion recorded it (early validation), reads as generated from expanding itself.
	const UEdGraph* Graph = Node->GetGraph();
	const UEdGraphSchema* Schema = Graph ? Graph->GetSchema() : nullptr;
	if (!Schema || Schema->GetGraphType(Graph) != GT_Macro)
	{
		return;
	}
	if (const UEdGraphNode* Instance = Cast<UEdGraphNode>(FindSourceMacroInstance(Node)))
	{
		OutTokens.Add(FTextToken::Create(FText::FromString(TEXT("generated from expanding"))));
		OutTokens.Add(MakeShared<FEdGraphToken>(Instance->GetNodeTitle(ENodeTitleType::ListView)));
	}
}

void FCompilerResultsLog::NotifyIntermediateMacroNode(UEdGraphNode* SourceNode, const UEdGraphNode* IntermediateNode)
{
	if (ensure(SourceNode != IntermediateNode))
	{
		FullMacroBacktrackMap.Add(IntermediateNode, SourceNode);
	}
}

UObject* FCompilerResultsLog::FindSourceMacroInstance(const UEdGraphNode* IntermediateNode) const
{
	// Nested macros chain to the instance in the compiled graph.
	const UEdGraphNode* Iter = IntermediateNode;
	while (const TWeakObjectPtr<UEdGraphNode>* SourceInstanceNode = FullMacroBacktrackMap.Find(Iter))
	{
		Iter = SourceInstanceNode->Get();
	}
	return const_cast<UEdGraphNode*>(Iter);
}

TSharedRef<FTokenizedMessage> FCompilerResultsLog::AddMessage(
	EMessageSeverity::Type Severity, const TCHAR* Format, const TArray<TArray<TSharedRef<IMessageToken>>>& Arguments)
{
	// Split as the editor splits a message: the text before each "@@" is a part of its own, kept as written even
	// when empty, and the message reads its parts joined by spaces, so "Pins @@ and @@" reads with two spaces on
	// each side of a name. Text after the last argument is a part only when there is some; with no argument left,
	// the rest is plain text, "@@" and all.
	TSharedRef<FTokenizedMessage> Message = FTokenizedMessage::Create(Severity);
	const FString Text(Format);
	int32 Start = 0;
	for (const TArray<TSharedRef<IMessageToken>>& Argument : Arguments)
	{
		const int32 Marker = Text.Find(TEXT("@@"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
		if (Marker == INDEX_NONE)
		{
			break;
		}
		Message->AddText(FText::FromString(Text.Mid(Start, Marker - Start)));
		for (const TSharedRef<IMessageToken>& Token : Argument)
		{
			Message->AddToken(Token);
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
