// The request and reply shell of the Blueprint batch tools: one undo step per request, one result per operation.

#include "BlueprintTools/OrlixAIBlueprintBatch.h"

#include "Engine/Blueprint.h"
#include "GraphTools/OrlixAIGraphToolFrame.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/Kismet2NameValidators.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Logging/TokenizedMessage.h"
#include "Misc/Optional.h"
#include "OrlixAIBlueprintSave.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIModule.h"
#include "OrlixAINameCheck.h"
#include "ScopedTransaction.h"
#include "Server/OrlixAIReplyEnvelope.h"
#include "Server/OrlixAIRequestLimits.h"

namespace OrlixAIBlueprintBatch
{
	/**
	 * The names a run of operations of one action checks new members against. A name validator gathers every
	 * member name of the Blueprint when it is made, so one made per operation would cost a batch of thousands on a
	 * large Blueprint the square of its size: a run makes one, and keeps the names its operations add beside it.
	 * Forgotten before an operation of another action, which may rename or remove members.
	 */
	struct FRunMemberNames
	{
		// Tells which Blueprint the names below belong to. It is compared with the caller's
		// pointer and owns nothing; a question about another Blueprint starts the names afresh.
		const UBlueprint* Blueprint = nullptr;
		TUniquePtr<FKismetNameValidator> Validator;
		// Names reported through NoteMemberAdded. The validator gathered its names earlier and
		// does not know them, so CheckMemberName looks here as well.
		TSet<FName> Added;
		/** What IsGatheredNameOfRun gathered in this run, once it was asked. */
		TOptional<TSet<FName>> Gathered;
	};

	/** Batches run on the game thread, one at a time. */
	static FRunMemberNames GRunMemberNames;

	// Run calls this before the first operation, when the action changes and after the last one,
	// so no names outlive the batch. The lookups below call it when they are asked about another
	// Blueprint.
	static void ForgetRunMemberNames()
	{
		GRunMemberNames.Blueprint = nullptr;
		GRunMemberNames.Validator.Reset();
		GRunMemberNames.Added.Reset();
		GRunMemberNames.Gathered.Reset();
	}

	// An unknown action is not in the list and so counts as changing, which makes Run compile and
	// save.
	static bool IsReadOnlyAction(const FOrlixAIBlueprintBatchTool& Tool, const FString& Action)
	{
		for (const TCHAR* ReadOnly : Tool.ReadOnlyActions)
		{
			if (Action.Equals(ReadOnly, ESearchCase::IgnoreCase))
			{
				return true;
			}
		}
		return false;
	}

	// The returned address identifies the action: Run compares it with the previous one, so the
	// same action written in another letter case continues the run.
	static const FOrlixAIBatchAction* FindAction(const FOrlixAIBlueprintBatchTool& Tool, const FString& Action)
	{
		for (const FOrlixAIBatchAction& Entry : Tool.Actions)
		{
			if (Action.Equals(Entry.Name, ESearchCase::IgnoreCase))
			{
				return &Entry;
			}
		}
		return nullptr;
	}

	// Returns true when the operation failed, the same sense as Fail and the actions' own Run. A
	// null Entry is an unknown action and is answered here.
	static bool RunOperation(const FOrlixAIBlueprintBatchTool& Tool, const FOrlixAIBatchAction* Entry, UBlueprint* Blueprint, const FString& Action,
		const FJsonObject& Operation, FJsonObject& Result)
	{
		if (Entry)
		{
			return Entry->Run(Blueprint, Operation, Result);
		}
		FString Suggestion = Tool.ValidActionsSuggestion;
		// The tool's own wording wins; without it, the suggestion lists the names from the tool's
		// table.
		if (Suggestion.IsEmpty())
		{
			TArray<FString> Names;
			for (const FOrlixAIBatchAction& Known : Tool.Actions)
			{
				Names.Add(Known.Name);
			}
			Suggestion = TEXT("Valid actions: ") + FString::Join(Names, TEXT(", "));
		}
		return Fail(Result, TEXT("UNKNOWN_ACTION"), FString::Printf(TEXT("Unknown action: %s"), *OrlixAIRequestLimits::Quote(Action)), {Suggestion});
	}

	static TSharedRef<FJsonObject> MakeCompilationReport(const UBlueprint* Blueprint, const FCompilerResultsLog& Log)
	{
		TArray<TSharedPtr<FJsonValue>> Errors;
		TArray<TSharedPtr<FJsonValue>> Warnings;
		for (const TSharedRef<FTokenizedMessage>& Message : Log.Messages)
		{
			const EMessageSeverity::Type Severity = Message->GetSeverity();
			// Critical errors, performance warnings and notes are left out.
			if (Severity != EMessageSeverity::Error && Severity != EMessageSeverity::Warning)
			{
				continue;
			}
			const bool bError = Severity == EMessageSeverity::Error;
			TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetStringField(TEXT("message"), OrlixAIRequestLimits::QuoteMessage(*Message));
			Entry->SetStringField(TEXT("severity"), bError ? TEXT("error") : TEXT("warning"));
			(bError ? Errors : Warnings).Add(MakeShared<FJsonValueObject>(Entry));
		}
		TSharedRef<FJsonObject> Compilation = MakeShared<FJsonObject>();
		// Taken from the Blueprint's status, not from the messages. A batch of read-only actions
		// compiles nothing, so it reports the status the Blueprint already had, with both lists
		// empty.
		Compilation->SetBoolField(TEXT("success"), Blueprint->Status != BS_Error);
		Compilation->SetArrayField(TEXT("errors"), Errors);
		Compilation->SetArrayField(TEXT("warnings"), Warnings);
		return Compilation;
	}

	void Run(const FOrlixAIBlueprintBatchTool& Tool, const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
	{
		FOrlixAIGraphToolRequest Frame;
		// Run sends no reply of its own on these returns, because the checks were handed
		// OnComplete. They all come before the transaction opens, so a refused request makes no
		// undo step.
		if (!Frame.ReadArguments(Request, OnComplete) || !Frame.ResolveBlueprint(OnComplete))
		{
			return;
		}
		if (Tool.CheckBlueprint && !Tool.CheckBlueprint(Frame.Blueprint, OnComplete))
		{
			return;
		}
		const TArray<TSharedPtr<FJsonValue>>* Operations = nullptr;
		if (!Frame.Args->TryGetArrayField(TEXT("operations"), Operations))
		{
			FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'operations' array is required"));
			return;
		}
		// The count is tested first, so the tool's own check never walks a list that is over the
		// limit.
		if (!OrlixAIRequestLimits::CheckCount(
				OnComplete, OrlixAIErrorCodes::TooManyOperations, TEXT("operations"), Operations->Num(), OrlixAIRequestLimits::MaxOperations)
			|| (Tool.CheckOperations && !Tool.CheckOperations(*Operations, OnComplete)))
		{
			return;
		}

		UBlueprint* Blueprint = Frame.Blueprint;
		// Operations, compile and save form one undo step that lasts until the reply has been sent.
		FScopedTransaction Transaction(Tool.TransactionText);
		// Records the Blueprint's state in the transaction, which has to happen before the first
		// operation changes it.
		Blueprint->Modify();

		OrlixAIRequestLimits::FListedResults Results;
		int32 FailureCount = 0;
		bool bChanged = false;
		// Work an action puts off until its run ends. With A, A, B, where A finishes with F and B
		// with nothing, F runs once, just before B. Different actions that share a finish share
		// the one call.
		FOrlixAIBatchFinish PendingFinish = nullptr;
		const FOrlixAIBatchAction* PreviousAction = nullptr;
		ForgetRunMemberNames();
		for (const TSharedPtr<FJsonValue>& Entry : *Operations)
		{
			const TSharedPtr<FJsonObject>* Operation = nullptr;
			if (!Entry.IsValid() || !Entry->TryGetObject(Operation))
			{
				continue;
			}
			TSharedRef<FJsonObject> Result = MakeShared<FJsonObject>();
			FString Action;
			// An operation without an action is answered before the run is looked at, so it
			// neither triggers the pending finish nor forgets the member names.
			if (!(*Operation)->TryGetStringField(TEXT("action"), Action) || Action.IsEmpty())
			{
				Fail(*Result, OrlixAIErrorCodes::MissingField, TEXT("'action' field is required"));
				Results.Add(Result);
				++FailureCount;
				continue;
			}
			Result->SetStringField(TEXT("action"), OrlixAIRequestLimits::Quote(Action));
			// Set before dispatch: a failed or unknown action may have touched the Blueprint too.
			bChanged |= !IsReadOnlyAction(Tool, Action);
			const FOrlixAIBatchAction* Found = FindAction(Tool, Action);
			if (PendingFinish && (!Found || Found->Finish != PendingFinish))
			{
				PendingFinish(Blueprint);
			}
			PendingFinish = Found ? Found->Finish : nullptr;
			// The names depend on the action, not on its finish: two actions sharing a finish
			// still start with fresh names, and an unknown action always clears them.
			if (!Found || Found != PreviousAction)
			{
				ForgetRunMemberNames();
			}
			PreviousAction = Found;
			// True means failure here. The batch goes on, so later operations still run and
			// earlier ones are not rolled back.
			if (RunOperation(Tool, Found, Blueprint, Action, **Operation, *Result))
			{
				++FailureCount;
			}
			Results.Add(Result);
		}
		// A finish of the last run has just rebuilt the classes as the batch's own marking would: that is not done twice.
		const bool bFinishedLast = PendingFinish != nullptr;
		if (PendingFinish)
		{
			PendingFinish(Blueprint);
		}
		// Done before compiling and saving, so the names are also gone when a failed save leaves
		// the function early.
		ForgetRunMemberNames();

		FCompilerResultsLog Log(true);
		if (bChanged)
		{
			// The structural marking must precede the compile. It is needed even if a finish ran
			// earlier in the batch, since other operations came after that one.
			if (!bFinishedLast)
			{
				FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
			}
			FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
			// The save is tried whatever the compile's outcome. If it fails, this error replaces
			// the whole reply, and the results per operation are not sent.
			if (FString SaveError; !AutoSaveBlueprint(Blueprint, SaveError))
			{
				SendUnsavedChangeError(OnComplete, SaveError);
				return;
			}
		}

		TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
		// Speaks for the operations alone: a batch whose operations all succeed reports true here
		// even if the compile failed, which "compilation" shows.
		Data->SetBoolField(TEXT("success"), FailureCount == 0);
		Data->SetStringField(TEXT("blueprint"), Frame.BlueprintText);
		Data->SetNumberField(TEXT("operations_count"), Operations->Num());
		Results.WriteTo(*Data, TEXT("results"));
		Data->SetObjectField(TEXT("compilation"), MakeCompilationReport(Blueprint, Log));
		FOrlixAIModule::SendSuccess(OnComplete, Data);
	}

	// Returns true so that an operation can end with "return Fail(...)"; Run counts that value as
	// a failure.
	bool Fail(FJsonObject& Result, const FString& ErrorCode, const FString& Message, const TArray<FString>& Suggestions)
	{
		OrlixAIReplyEnvelope::WriteOperationFailure(Result, ErrorCode, Message, Suggestions);
		return true;
	}

	// The counterpart of Fail: it returns false, meaning that nothing failed.
	bool Succeed(FJsonObject& Result)
	{
		Result.SetBoolField(TEXT("success"), true);
		return false;
	}

	bool FailOnRefusedName(FJsonObject& Result, const FString& Name, const TCHAR* What)
	{
		const FString Refusal = OrlixAINameCheck::WhyNameIsRefused(Name, What);
		// Fail runs only when there is a refusal; an accepted name leaves Result untouched and
		// gives false.
		return !Refusal.IsEmpty() && Fail(Result, OrlixAIErrorCodes::InvalidName, Refusal);
	}

	bool FailOnRefusedMemberName(FJsonObject& Result, const UBlueprint* Blueprint, const FString& Name, const TCHAR* What, const TCHAR* TakenCode)
	{
		if (FailOnRefusedName(Result, Name, What))
		{
			return true;
		}
		const EValidatorResult Check = CheckMemberName(Blueprint, Name);
		if (Check == EValidatorResult::Ok)
		{
			return false;
		}
		// A clash gets the caller's own code, since what is taken differs by member kind. Of the
		// rest, an overlong name has its own code and everything else is an invalid name.
		const bool bTaken = Check == EValidatorResult::AlreadyInUse || Check == EValidatorResult::LocallyInUse;
		const TCHAR* Code = bTaken ? TakenCode : (Check == EValidatorResult::TooLong ? OrlixAIErrorCodes::NameTooLong : OrlixAIErrorCodes::InvalidName);
		return Fail(Result, Code, FString::Printf(TEXT("Invalid %s '%s': %s"), What, *Name, *INameValidatorInterface::GetErrorText(Name, Check).ToString()));
	}

	EValidatorResult CheckMemberName(const UBlueprint* Blueprint, const FString& Name)
	{
		FRunMemberNames& Run = GRunMemberNames;
		// The validator may be missing for the same Blueprint when IsGatheredNameOfRun was asked
		// first. Starting over is right then too: the new validator reads the Blueprint as it now
		// stands, and Gathered is collected again when next needed.
		if (Run.Blueprint != Blueprint || !Run.Validator)
		{
			ForgetRunMemberNames();
			Run.Blueprint = Blueprint;
			Run.Validator = MakeUnique<FKismetNameValidator>(Blueprint);
		}
		const EValidatorResult Check = Run.Validator->IsValid(Name);
		// The validator's own objection comes first; Added matters only for a name it accepts.
		// FName ignores letter case, so after "Health" was added in this run, "health" is in use.
		return Check == EValidatorResult::Ok && Run.Added.Contains(FName(*Name)) ? EValidatorResult::AlreadyInUse : Check;
	}

	// To be called after an operation has added a member; otherwise a later operation of the same
	// run could be allowed the same name. For another Blueprint there is nothing to update, as its
	// names are gathered when first asked for.
	void NoteMemberAdded(const UBlueprint* Blueprint, const FName Name)
	{
		if (GRunMemberNames.Blueprint == Blueprint)
		{
			GRunMemberNames.Added.Add(Name);
		}
	}

	// The first question gathers and later ones only look up. A Gather passed while a set is
	// stored is not called, so all questions within a run must mean the same kind of names.
	bool IsGatheredNameOfRun(const UBlueprint* Blueprint, const FName Name, TFunctionRef<void(const UBlueprint& Blueprint, TSet<FName>& OutNames)> Gather)
	{
		FRunMemberNames& Run = GRunMemberNames;
		if (Run.Blueprint != Blueprint)
		{
			ForgetRunMemberNames();
			Run.Blueprint = Blueprint;
		}
		if (!Run.Gathered.IsSet())
		{
			// Emplace makes an empty set and returns a reference to it, which Gather fills in
			// place.
			Gather(*Blueprint, Run.Gathered.Emplace());
		}
		return Run.Gathered->Contains(Name) || Run.Added.Contains(Name);
	}

	// A missing field and an empty text look the same to the caller, which must refuse an empty
	// value where the field is required.
	FString ReadString(const FJsonObject& Operation, const TCHAR* Field)
	{
		FString Value;
		return Operation.TryGetStringField(Field, Value) ? Value : FString();
	}

	// A missing field reads as false, so an option that is on by default cannot be read through
	// this.
	bool ReadBool(const FJsonObject& Operation, const TCHAR* Field)
	{
		bool bValue = false;
		return Operation.TryGetBoolField(Field, bValue) && bValue;
	}
}
