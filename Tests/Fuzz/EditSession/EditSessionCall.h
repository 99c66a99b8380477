#pragma once

// One tool call of an edit session as the harness makes it, its reply as the tool gave it, and the table of the
// tools the harness calls (route name to handler, and to the model's tool that reaches it). A call is written to the session's log as one JSON line,
// {"tool": ..., "args": {...}}, and a log replays through the same table.
#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "OrlixAIModule.h"

struct FEditSessionCall
{
	/** The tool's route name, e.g. "edit_widget". */
	FString Tool;
	TSharedPtr<FJsonObject> Args;
	/** The editor has a transaction of its own open around the call (a user's drag, another tool's step). */
	bool bInsideOpenTransaction = false;
	/** The call goes the model's way: the agent's dispatch of the model's tool, its argument validator, then the handler. */
	bool bThroughAgent = false;

	/** The call as one line of JSON: {"tool", "args", "inside_open_transaction" and "through_agent" when set}. */
	FString ToJsonLine() const;
	/** A call read back from such a line; false for a line that is not one. */
	static bool FromJsonLine(const FString& Line, FEditSessionCall& OutCall);
	/**
	 * The call as its tool receives it and its log line replays it: the arguments through JSON text, where a number
	 * that JSON cannot hold (an infinity, NaN) becomes null. A session judges this call, not the decoder's objects.
	 */
	FEditSessionCall AsSent() const;
	/** A text argument, empty when absent. */
	FString Text(const TCHAR* Field) const;
	/** The "operations" array of a batch tool's arguments (objects only). */
	TArray<TSharedPtr<FJsonObject>> Operations() const;
};

struct FEditSessionReply
{
	FString Text;
	/** The reply is the JSON envelope with a boolean "success". */
	bool bEnvelope = false;
	bool bSuccess = false;
	TSharedPtr<FJsonObject> Data;
	/** A batch's "results", one per operation, in order. */
	TArray<TSharedPtr<FJsonObject>> Results;

	static FEditSessionReply Parse(const FString& Text);
	/** Whether operation Index of a batch reports success (false past the results). */
	bool OperationSucceeded(int32 Index) const;
	/** A batch reply that says the whole batch was taken back. */
	bool SaysRolledBack() const;
};

namespace EditSessionTools
{
	/** The step of a session that is no tool: everything is saved and the editor restarted before the next call. */
	inline const TCHAR* const Restart = TEXT("restart");

	/** The route names of every tool the harness calls. */
	TArray<FString> Names();

	/**
	 * Runs the call in process (with the editor's own transaction open around it when asked): straight to the handler,
	 * or through the agent's dispatch, which validates the arguments, maps them to the handler's and runs it.
	 */
	FEditSessionReply Execute(FOrlixAIModule& Module, const FEditSessionCall& Call);
}
