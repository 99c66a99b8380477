#pragma once

#include "CoreMinimal.h"
#include "Logging/TokenizedMessage.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UEdGraphNode;
class UEdGraphPin;
class UObject;

/**
 * The messages of one Blueprint compilation, in the order they were reported. A message's format text
 * names objects with "@@": each is replaced, in order, by a token for the next argument: a node by its
 * list-view title, a pin by its display name, a class or other field by its display name, any other object
 * by its name, a string by itself. A missing object reads "<None>"; a missing pin leaves its marker empty.
 * A node of a macro graph, or a pin of one, is followed by "generated from expanding" and the macro instance it
 * was expanded for.
 */
class FCompilerResultsLog
{
public:
	UNREALED_API explicit FCompilerResultsLog(bool bIsCompatibleWithEvents = true) {}

	template <typename... ArgTypes>
	TSharedRef<FTokenizedMessage> Error(const TCHAR* Format, ArgTypes... Args)
	{
		++NumErrors;
		return AddMessage(EMessageSeverity::Error, Format, {MakeArgumentTokens(Args)...});
	}
	template <typename... ArgTypes>
	TSharedRef<FTokenizedMessage> Warning(const TCHAR* Format, ArgTypes... Args)
	{
		++NumWarnings;
		return AddMessage(EMessageSeverity::Warning, Format, {MakeArgumentTokens(Args)...});
	}
	/** A message of any severity; errors and warnings are counted. */
	template <typename... ArgTypes>
	TSharedRef<FTokenizedMessage> Message(EMessageSeverity::Type Severity, const TCHAR* Format, ArgTypes... Args)
	{
		NumErrors += Severity == EMessageSeverity::Error ? 1 : 0;
		NumWarnings += Severity == EMessageSeverity::Warning ? 1 : 0;
		return AddMessage(Severity, Format, {MakeArgumentTokens(Args)...});
	}
	/** An informational message. */
	template <typename... ArgTypes>
	TSharedRef<FTokenizedMessage> Note(const TCHAR* Format, ArgTypes... Args)
	{
		return AddMessage(EMessageSeverity::Info, Format, {MakeArgumentTokens(Args)...});
	}

	/** Update the map that tracks nodes created by macro instance nodes */
	UNREALED_API void NotifyIntermediateMacroNode(UEdGraphNode* SourceNode, const UEdGraphNode* IntermediateNode);
	/** The outermost macro instance IntermediateNode was expanded for; the node itself when it was not recorded. */
	UNREALED_API UObject* FindSourceMacroInstance(const UEdGraphNode* IntermediateNode) const;

	/** Adds the messages of another log after these, with its counts. */
	UNREALED_API void Append(const FCompilerResultsLog& Other);

	TArray<TSharedRef<FTokenizedMessage>> Messages;
	int32 NumErrors = 0;
	int32 NumWarnings = 0;
	bool bSilentMode = false;

protected:
	// Map to track intermediate nodes back to the source macro instance nodes
	TMap<TWeakObjectPtr<const UEdGraphNode>, TWeakObjectPtr<UEdGraphNode>> FullMacroBacktrackMap;

private:
	/** The tokens an argument of a message stands for: none for a missing pin, the macro instance after a node of a macro. */
	ORLIX_STANDIN_API TArray<TSharedRef<IMessageToken>> MakeArgumentTokens(const UEdGraphNode* Node) const;
	ORLIX_STANDIN_API TArray<TSharedRef<IMessageToken>> MakeArgumentTokens(const UEdGraphPin* Pin) const;
	ORLIX_STANDIN_API TArray<TSharedRef<IMessageToken>> MakeArgumentTokens(const UObject* Object) const;
	ORLIX_STANDIN_API TArray<TSharedRef<IMessageToken>> MakeArgumentTokens(const TCHAR* String) const;
	/** After a node of a macro graph, the words and the instance the engine names it by. */
	void AddMacroInstanceTokens(const UEdGraphNode* Node, TArray<TSharedRef<IMessageToken>>& OutTokens) const;

	ORLIX_STANDIN_API TSharedRef<FTokenizedMessage> AddMessage(
		EMessageSeverity::Type Severity, const TCHAR* Format, const TArray<TArray<TSharedRef<IMessageToken>>>& Arguments);
};
