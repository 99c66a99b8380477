#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "HttpResultCallback.h"

class FTokenizedMessage;

/**
 * What one tool call may hold and what its reply repeats of it. Every list a tool takes has a cap, checked before
 * anything is changed, so no request holds the editor for long; a batch reply lists the results of its first
 * operations and counts the rest, and quotes only the start of any value it echoes, so a reply never grows with
 * its request.
 */
namespace OrlixAIRequestLimits
{
	/**
	 * The most operations one batch call runs. Most actions rebuild or recompile the asset, which takes longer the
	 * more it holds, so a batch's cost grows faster than its length; past this a call is refused before it starts.
	 */
	inline constexpr int32 MaxOperations = 2000;
	/**
	 * manage_state_machine's: every new state or conduit is named against every other state of its machine, as the
	 * editor's state name check does, so a batch of new states costs the square of its length.
	 */
	inline constexpr int32 MaxStateMachineOperations = 1000;
	/**
	 * manage_blueprint's operations other than add_variable and get_class_default: most rebuild the Blueprint's
	 * classes, as the engine's own utilities do, which takes longer the more members it holds (add_function leaves
	 * that to the batch, once, but makes a graph of nodes that the compile then checks).
	 */
	inline constexpr int32 MaxRebuildingOperations = 200;
	/** The most "parameters" entries set_material_instance_parameter applies in one call. */
	inline constexpr int32 MaxInstanceParameters = 2000;
	/** The most fields of a structure and entries of an enumeration create_asset makes in one call. */
	inline constexpr int32 MaxStructFields = 1000;
	inline constexpr int32 MaxEnumEntries = 1000;
	/**
	 * The most inputs, outputs or params of one manage_blueprint operation, and of all its operations together: each
	 * parameter is a pin that every later rebuild of the Blueprint's classes makes again.
	 */
	inline constexpr int32 MaxFunctionParameters = 100;
	inline constexpr int32 MaxCallParameters = 1000;
	/** The most states one state alias of manage_state_machine stands for. */
	inline constexpr int32 MaxAliasedStates = 2000;
	/** The most node names a read or layout call takes, and the most nodes one piece of node text pastes. */
	inline constexpr int32 MaxNamedNodes = 2000;
	inline constexpr int32 MaxPastedNodes = 2000;
	/** The most children one panel widget holds, and the deepest a widget sits below its tree's root (the root is 0). */
	inline constexpr int32 MaxWidgetChildren = 1000;
	inline constexpr int32 MaxWidgetDepth = 100;

	/** Characters of node text an import reads back, cut at whole nodes; widgets of a tree an edit reply shows. */
	inline constexpr int32 MaxReadBackChars = 100000;
	inline constexpr int32 MaxRepliedTreeWidgets = 500;

	/**
	 * Characters of a string argument, by what it holds, at any depth of the arguments (a key of StringCaps covers
	 * every string below it): node text as much as the tool server's body holds; a value or text (a default, a
	 * property's value, a tooltip) a generous page; anything else (a name, path, class, word, query or pattern) what
	 * the engine's names hold, terminator included. A longer string is refused before any work, as searching,
	 * matching or storing it costs in proportion to its length.
	 */
	inline constexpr int32 MaxNodeTextChars = 1048576;
	inline constexpr int32 MaxValueChars = 65536;
	inline constexpr int32 MaxWordChars = NAME_SIZE;

	/** Operation results a batch reply lists in full; the rest are run and counted. */
	inline constexpr int32 MaxListedResults = 100;
	/** Characters of a request value a reply quotes back; the rest are counted. */
	inline constexpr int32 MaxQuotedChars = 160;

	/** The message of a refused list: how many entries (or Items) Field holds and the cap. */
	FString TooManyMessage(const TCHAR* Field, int32 Count, int32 Max, const TCHAR* Items = TEXT("entries"));

	/**
	 * True when Count is within Max; otherwise answers ErrorCode (TOO_MANY_OPERATIONS for a batch's operations,
	 * TOO_MANY_ENTRIES for any other list) with the count and the cap, and returns false. Called before anything is changed.
	 */
	bool CheckCount(const FHttpResultCallback& OnComplete, const TCHAR* ErrorCode, const TCHAR* Field, int32 Count, int32 Max, const TCHAR* Items = TEXT("entries"));

	/**
	 * True when no operation's list under any of Fields holds more than Max entries; otherwise answers
	 * TOO_MANY_ENTRIES for the first one found and returns false. Called before the first operation runs.
	 */
	bool CheckOperationLists(const FHttpResultCallback& OnComplete, const TArray<TSharedPtr<FJsonValue>>& Operations, std::initializer_list<const TCHAR*> Fields, int32 Max);

	/** How many entries the lists under Fields hold over all operations. */
	int32 CountOperationListEntries(const TArray<TSharedPtr<FJsonValue>>& Operations, std::initializer_list<const TCHAR*> Fields);

	/**
	 * True when every string of Args, at any depth, is within its cap; otherwise answers STRING_TOO_LONG naming the
	 * first one found (its path, as "operations[2].value", and its length) and returns false.
	 */
	bool CheckStrings(const FHttpResultCallback& OnComplete, const FJsonObject& Args);

	/** Value as a reply quotes it: its first MaxQuotedChars characters, and how many more it has. */
	FString Quote(const FString& Value);

	/** A request value as condensed JSON in its own field order, quoted. */
	FString QuoteJson(const TSharedPtr<FJsonValue>& Value);

	/**
	 * A compiler message's text as a reply quotes it. Each node title, pin or other object the message names is
	 * quoted as a value (a Math Expression node's title is its expression), and so is the run of each of its own
	 * texts from the first quote mark or opening bracket to the last quote mark or closing bracket: the values an
	 * engine message words in (a pin's default, the unparsed rest of an expression) sit there, whatever marks they
	 * hold themselves. A message with no title or run over MaxQuotedChars characters reads exactly as the engine
	 * wrote it.
	 */
	ORLIXAI_API FString QuoteMessage(const FTokenizedMessage& Message);

	/** The results a batch reply carries: every one counted, the first MaxListedResults listed. */
	class FListedResults
	{
	public:
		void Add(const TSharedRef<FJsonObject>& Result);

		/** How many results were added, listed or not. */
		int32 Num() const { return Count; }

		/** Sets Field to the listed results and, when some were left out, "<Field>_not_listed" to how many. */
		void WriteTo(FJsonObject& Data, const TCHAR* Field) const;

	private:
		TArray<TSharedPtr<FJsonValue>> Listed;
		int32 Count = 0;
	};
}
