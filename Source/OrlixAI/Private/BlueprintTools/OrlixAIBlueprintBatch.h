#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "Dom/JsonObject.h"
#include "HttpResultCallback.h"
#include "HttpServerRequest.h"
#include "Kismet2/Kismet2NameValidators.h"

class UBlueprint;

/**
 * One operation of a Blueprint batch tool: reads its fields from Operation, changes Blueprint and writes
 * "success" and either its own fields or the failure into Result (which already holds "action").
 * Returns true when the operation failed; a failure never stops the batch.
 */
using FOrlixAIBatchOperation = bool (*)(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result);

/** The part of an action's work that the batch does once for a run of such operations (see FOrlixAIBatchAction::Finish). */
using FOrlixAIBatchFinish = void (*)(UBlueprint* Blueprint);

struct FOrlixAIBatchAction
{
	const TCHAR* Name;
	FOrlixAIBatchOperation Run;
	/**
	 * Set when the action leaves part of its work to the batch: after a run of operations of this action, the batch
	 * calls it once before any other operation and before the compile. It marks the Blueprint structurally modified,
	 * so a batch that ends with such a run does not mark it again before the compile.
	 */
	FOrlixAIBatchFinish Finish = nullptr;
};

/** What distinguishes one batch tool from another: its undo step, its actions and the actions that only read. */
struct FOrlixAIBlueprintBatchTool
{
	FText TransactionText;
	TConstArrayView<FOrlixAIBatchAction> Actions;
	TConstArrayView<const TCHAR*> ReadOnlyActions;
	/** The suggestion of an unknown action; empty to list the action table's names in table order. */
	FString ValidActionsSuggestion;
	/**
	 * A check of the tool's own between the Blueprint lookup and the "operations" check; when it fails it has
	 * replied with its error envelope. Null when the tool has none.
	 */
	TFunction<bool(UBlueprint* Blueprint, const FHttpResultCallback& OnComplete)> CheckBlueprint;
	/**
	 * A check of the tool's own over the whole "operations" list, after its length is checked and before the first
	 * operation runs; when it fails it has replied with its error envelope. Null when the tool has none.
	 */
	TFunction<bool(const TArray<TSharedPtr<FJsonValue>>& Operations, const FHttpResultCallback& OnComplete)> CheckOperations;
};

namespace OrlixAIBlueprintBatch
{
	/**
	 * Checks the request (at most OrlixAIRequestLimits::MaxOperations operations), runs every operation of "operations" in one undo step, compiles and saves the
	 * Blueprint when an operation may have changed it, and replies once with the batch result (the first
	 * results listed, the rest counted).
	 */
	void Run(const FOrlixAIBlueprintBatchTool& Tool, const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete);

	/** Writes an operation failure into Result; returns true (failed) for the operation to return. */
	bool Fail(FJsonObject& Result, const FString& ErrorCode, const FString& Message, const TArray<FString>& Suggestions = {});
	/** Writes "success" true into Result; the operation adds its own fields after it. Returns false (not failed). */
	bool Succeed(FJsonObject& Result);
	/**
	 * Writes the INVALID_NAME failure into Result when Name holds a character no created name may hold (see
	 * OrlixAINameCheck); What names the kind of name. True when it failed, for the operation to return.
	 */
	bool FailOnRefusedName(FJsonObject& Result, const FString& Name, const TCHAR* What);
	/**
	 * FailOnRefusedName, then the Blueprint's name validator, each refusal with the code of its cause: TakenCode for
	 * a name another member holds, NAME_TOO_LONG past the member name limit, else INVALID_NAME. True when it failed.
	 */
	bool FailOnRefusedMemberName(FJsonObject& Result, const UBlueprint* Blueprint, const FString& Name, const TCHAR* What, const TCHAR* TakenCode);
	/**
	 * The Blueprint's name validator's verdict on a new member's name, with the names added since by the run of
	 * operations of the current action (see NoteMemberAdded): the validator is made once per run, not per operation.
	 */
	EValidatorResult CheckMemberName(const UBlueprint* Blueprint, const FString& Name);
	/** Tells the run's name check that an operation gave a new member Name. */
	void NoteMemberAdded(const UBlueprint* Blueprint, FName Name);
	/**
	 * Whether Name is one of the names Gather finds in the Blueprint, or one the run added (NoteMemberAdded). Gather
	 * walks the Blueprint once per run of operations of the current action, not once per operation.
	 */
	bool IsGatheredNameOfRun(const UBlueprint* Blueprint, FName Name, TFunctionRef<void(const UBlueprint& Blueprint, TSet<FName>& OutNames)> Gather);
	/** A string field of Operation, the empty text when it is absent or not text. */
	FString ReadString(const FJsonObject& Operation, const TCHAR* Field);
	/** A boolean field of Operation, false when it is absent or not a boolean. */
	bool ReadBool(const FJsonObject& Operation, const TCHAR* Field);
}
