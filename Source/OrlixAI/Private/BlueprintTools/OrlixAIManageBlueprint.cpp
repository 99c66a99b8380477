// manage_blueprint: a batch of changes to one Blueprint's members, interfaces, parent class and class defaults.

#include "BlueprintTools/OrlixAIBlueprintBatch.h"
#include "BlueprintTools/OrlixAIManageBlueprintActions.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIModule.h"
#include "Server/OrlixAIRequestLimits.h"

namespace OrlixAIManageBlueprint
{
	/** Matched without regard to case, in this order. */
	static const FOrlixAIBatchAction Actions[] = {
		{TEXT("add_variable"), &OrlixAIManageBlueprintActions::AddVariable, &OrlixAIManageBlueprintActions::RebuildClassesForAddedMembers},
		{TEXT("remove_variable"), &OrlixAIManageBlueprintActions::RemoveVariable},
		{TEXT("set_variable_property"), &OrlixAIManageBlueprintActions::SetVariableProperty},
		{TEXT("add_function"), &OrlixAIManageBlueprintActions::AddFunction, &OrlixAIManageBlueprintActions::RebuildClassesForAddedMembers},
		{TEXT("remove_function"), &OrlixAIManageBlueprintActions::RemoveFunction},
		{TEXT("add_macro"), &OrlixAIManageBlueprintActions::AddMacro, &OrlixAIManageBlueprintActions::RebuildClassesForAddedMembers},
		{TEXT("remove_macro"), &OrlixAIManageBlueprintActions::RemoveMacro},
		{TEXT("add_custom_event"), &OrlixAIManageBlueprintActions::AddCustomEvent},
		{TEXT("add_function_param"), &OrlixAIManageBlueprintActions::AddFunctionParam},
		{TEXT("remove_function_param"), &OrlixAIManageBlueprintActions::RemoveFunctionParam},
		{TEXT("add_event_dispatcher"), &OrlixAIManageBlueprintActions::AddEventDispatcher, &OrlixAIManageBlueprintActions::RebuildClassesForAddedMembers},
		{TEXT("remove_event_dispatcher"), &OrlixAIManageBlueprintActions::RemoveEventDispatcher},
		{TEXT("add_interface"), &OrlixAIManageBlueprintActions::AddInterface},
		{TEXT("remove_interface"), &OrlixAIManageBlueprintActions::RemoveInterface},
		{TEXT("set_parent_class"), &OrlixAIManageBlueprintActions::SetParentClass},
		{TEXT("set_class_default"), &OrlixAIManageBlueprintActions::SetClassDefault},
		{TEXT("get_class_default"), &OrlixAIManageBlueprintActions::GetClassDefault},
	};

	// Handed to the batch apart from the table, so each name here has to be spelled as its entry
	// in Actions.
	static const TCHAR* const ReadOnlyActions[] = {TEXT("get_class_default")};

	/** The actions outside the cap of MaxRebuildingOperations: cheap on any Blueprint, whatever it holds. */
	static const TCHAR* const UncappedActions[] = {TEXT("add_variable"), TEXT("get_class_default")};

	/** Whether the action is one of the table's but for the uncapped ones. */
	static bool IsCappedAction(const FString& Action)
	{
		// These names are also in Actions, so they have to be ruled out first: the loop below
		// would find add_variable in the table and count it.
		for (const TCHAR* Uncapped : UncappedActions)
		{
			if (Action.Equals(Uncapped, ESearchCase::IgnoreCase))
			{
				return false;
			}
		}
		// Only names of the table count. A misspelt action such as "add_varable" ends in false and
		// uses up none of the cap.
		for (const FOrlixAIBatchAction& Entry : Actions)
		{
			if (Action.Equals(Entry.Name, ESearchCase::IgnoreCase))
			{
				return true;
			}
		}
		return false;
	}

	// Only counts and reports nothing: an entry that is null, no object, without an action text or
	// with an unknown action is passed over. For add_variable, Remove_Variable, get_class_default,
	// add_function and an entry without an action the count is 2.
	static int32 CountCappedOperations(const TArray<TSharedPtr<FJsonValue>>& Operations)
	{
		int32 Count = 0;
		for (const TSharedPtr<FJsonValue>& Entry : Operations)
		{
			const TSharedPtr<FJsonObject>* Operation = nullptr;
			FString Action;
			// The order matters: Operation is still null until TryGetObject succeeds, and Action
			// is empty until the field has been read.
			if (Entry.IsValid() && Entry->TryGetObject(Operation) && (*Operation)->TryGetStringField(TEXT("action"), Action) && IsCappedAction(Action))
			{
				++Count;
			}
		}
		return Count;
	}

	/** The operations that rebuild the classes, every parameter list of every operation, and all of them together, are within their caps. */
	static bool CheckParameterLists(const TArray<TSharedPtr<FJsonValue>>& Operations, const FHttpResultCallback& OnComplete)
	{
		// One list for both parameter checks, so that the cap on a single list and the cap on the
		// total look at the same fields.
		const std::initializer_list<const TCHAR*> Fields = {TEXT("inputs"), TEXT("outputs"), TEXT("params")};
		// The chain stops at the first check that fails, so a later one no longer gets OnComplete
		// after a refusal. The last check is needed beside the second: lists that are each within
		// MaxFunctionParameters can together still exceed MaxCallParameters. The first compares
		// only the capped operations, so a long run of add_variable does not count towards it.
		return OrlixAIRequestLimits::CheckCount(OnComplete, OrlixAIErrorCodes::TooManyOperations, TEXT("operations"), CountCappedOperations(Operations),
				   OrlixAIRequestLimits::MaxRebuildingOperations, TEXT("operations other than add_variable and get_class_default"))
			&& OrlixAIRequestLimits::CheckOperationLists(OnComplete, Operations, Fields, OrlixAIRequestLimits::MaxFunctionParameters)
			&& OrlixAIRequestLimits::CheckCount(OnComplete, OrlixAIErrorCodes::TooManyEntries, TEXT("inputs, outputs and params"),
				OrlixAIRequestLimits::CountOperationListEntries(Operations, Fields), OrlixAIRequestLimits::MaxCallParameters);
	}
}

// Describes the tool to the shared batch runner and leaves the request to it. The return value is
// true whatever becomes of the batch; results and errors reach the caller through OnComplete.
bool FOrlixAIModule::HandleManageBlueprint(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FOrlixAIBlueprintBatchTool Tool;
	Tool.TransactionText = NSLOCTEXT("OrlixAI", "ManageBlueprint", "Orlix: Manage Blueprint");
	// A view of the static table, not a copy: the entries outlive the request, and UE_ARRAY_COUNT
	// keeps the length right when an action is added.
	Tool.Actions = TConstArrayView<FOrlixAIBatchAction>(OrlixAIManageBlueprint::Actions, UE_ARRAY_COUNT(OrlixAIManageBlueprint::Actions));
	Tool.ReadOnlyActions = TConstArrayView<const TCHAR*>(OrlixAIManageBlueprint::ReadOnlyActions, UE_ARRAY_COUNT(OrlixAIManageBlueprint::ReadOnlyActions));
	// The caps belong to this tool alone, so they are passed in as a function; it needs only the
	// operations, not the Blueprint.
	Tool.CheckOperations = &OrlixAIManageBlueprint::CheckParameterLists;
	OrlixAIBlueprintBatch::Run(Tool, Request, OnComplete);
	return true;
}
