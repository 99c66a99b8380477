#pragma once

#include "CoreMinimal.h"
#include "Logging/TokenizedMessage.h"

class UEdGraphNode;
class UEdGraphPin;
class UObject;

/**
 * The messages of one Blueprint compilation, in the order they were reported. A message's format text
 * names objects with "@@": each is replaced, in order, by a token for the next argument: a node by its
 * list-view title, a pin by its display name, a class or other field by its display name, any other object
 * by its name, a string by itself. A missing object reads "<None>"; a missing pin leaves its marker empty.
 */
class FCompilerResultsLog
{
public:
	UNREALED_API explicit FCompilerResultsLog(bool bIsCompatibleWithEvents = true) {}

	template <typename... ArgTypes>
	TSharedRef<FTokenizedMessage> Error(const TCHAR* Format, ArgTypes... Args)
	{
		++NumErrors;
		return AddMessage(EMessageSeverity::Error, Format, {MakeArgumentToken(Args)...});
	}
	template <typename... ArgTypes>
	TSharedRef<FTokenizedMessage> Warning(const TCHAR* Format, ArgTypes... Args)
	{
		++NumWarnings;
		return AddMessage(EMessageSeverity::Warning, Format, {MakeArgumentToken(Args)...});
	}
	/** A message of any severity; errors and warnings are counted. */
	template <typename... ArgTypes>
	TSharedRef<FTokenizedMessage> Message(EMessageSeverity::Type Severity, const TCHAR* Format, ArgTypes... Args)
	{
		NumErrors += Severity == EMessageSeverity::Error ? 1 : 0;
		NumWarnings += Severity == EMessageSeverity::Warning ? 1 : 0;
		return AddMessage(Severity, Format, {MakeArgumentToken(Args)...});
	}
	/** An informational message. */
	template <typename... ArgTypes>
	TSharedRef<FTokenizedMessage> Note(const TCHAR* Format, ArgTypes... Args)
	{
		return AddMessage(EMessageSeverity::Info, Format, {MakeArgumentToken(Args)...});
	}

	/** Adds the messages of another log after these, with its counts. */
	UNREALED_API void Append(const FCompilerResultsLog& Other);

	TArray<TSharedRef<FTokenizedMessage>> Messages;
	int32 NumErrors = 0;
	int32 NumWarnings = 0;
	bool bSilentMode = false;

private:
	/** The token an argument of a message stands for; none for a missing pin. */
	ORLIX_STANDIN_API static TSharedPtr<IMessageToken> MakeArgumentToken(const UEdGraphNode* Node);
	ORLIX_STANDIN_API static TSharedPtr<IMessageToken> MakeArgumentToken(const UEdGraphPin* Pin);
	ORLIX_STANDIN_API static TSharedPtr<IMessageToken> MakeArgumentToken(const UObject* Object);
	ORLIX_STANDIN_API static TSharedPtr<IMessageToken> MakeArgumentToken(const TCHAR* String);

	ORLIX_STANDIN_API TSharedRef<FTokenizedMessage> AddMessage(EMessageSeverity::Type Severity, const TCHAR* Format, const TArray<TSharedPtr<IMessageToken>>& Arguments);
};
