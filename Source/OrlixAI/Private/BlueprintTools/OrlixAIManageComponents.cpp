// manage_components: a batch of changes to the components of an actor Blueprint.

#include "BlueprintTools/OrlixAIBlueprintBatch.h"
#include "BlueprintTools/OrlixAIComponentActions.h"
#include "Engine/Blueprint.h"
#include "OrlixAIModule.h"

namespace OrlixAIManageComponents
{
	/** Matched without regard to case, in this order. */
	static const FOrlixAIBatchAction Actions[] = {
		{TEXT("add_component"), &OrlixAIComponentActions::AddComponent},
		{TEXT("remove_component"), &OrlixAIComponentActions::RemoveComponent},
		{TEXT("set_component_property"), &OrlixAIComponentActions::SetComponentProperty},
		{TEXT("reparent_component"), &OrlixAIComponentActions::ReparentComponent},
		// Collision, materials and post-process blendables.
		{TEXT("set_collision"), &OrlixAIComponentActions::SetCollision},
		{TEXT("set_material"), &OrlixAIComponentActions::SetMaterial},
		{TEXT("set_post_process_material"), &OrlixAIComponentActions::SetPostProcessMaterial},
		{TEXT("get_component_property"), &OrlixAIComponentActions::GetComponentProperty},
		// Skeletal-mesh animation.
		{TEXT("get_animation"), &OrlixAIComponentActions::GetAnimation},
		{TEXT("set_animation"), &OrlixAIComponentActions::SetAnimation},
	};

	// The two getters of the table. An action added there that changes nothing has to be named
	// here as well to be passed on as read-only.
	static const TCHAR* const ReadOnlyActions[] = {TEXT("get_component_property"), TEXT("get_animation")};

	/** Not in dispatch order: the order callers read the actions in. */
	static const TCHAR* const ValidActionsSuggestion = TEXT("Valid actions: add_component, remove_component, set_component_property, get_component_property, "
															"get_animation, set_animation, reparent_component, set_collision, set_material, set_post_process_material");

	// Sends the error itself before it returns false, so the caller has nothing left to answer.
	// Blueprint is used without a test and must not be null.
	static bool CheckHasConstructionScript(UBlueprint* Blueprint, const FHttpResultCallback& OnComplete)
	{
		if (Blueprint->SimpleConstructionScript)
		{
			return true;
		}
		FOrlixAIModule::SendError(OnComplete, TEXT("NO_SCS"), TEXT("Blueprint does not have a SimpleConstructionScript (not an Actor-based Blueprint)"));
		return false;
	}
}

// Same pattern as HandleManageBlueprint, but with a check of the Blueprint in place of a check of
// the operations. It returns true even when the batch is refused, as the answer goes through
// OnComplete.
bool FOrlixAIModule::HandleManageComponents(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FOrlixAIBlueprintBatchTool Tool;
	Tool.TransactionText = NSLOCTEXT("OrlixAI", "ManageComponents", "Orlix: Manage Components");
	Tool.Actions = TConstArrayView<FOrlixAIBatchAction>(OrlixAIManageComponents::Actions, UE_ARRAY_COUNT(OrlixAIManageComponents::Actions));
	Tool.ReadOnlyActions = TConstArrayView<const TCHAR*>(OrlixAIManageComponents::ReadOnlyActions, UE_ARRAY_COUNT(OrlixAIManageComponents::ReadOnlyActions));
	// Written by hand, not built from Actions: a new or renamed action has to be changed in both
	// places, or callers are told the wrong names.
	Tool.ValidActionsSuggestion = OrlixAIManageComponents::ValidActionsSuggestion;
	// The component actions work on an actor Blueprint's construction script, so a Blueprint
	// without one is turned away with NO_SCS.
	Tool.CheckBlueprint = &OrlixAIManageComponents::CheckHasConstructionScript;
	OrlixAIBlueprintBatch::Run(Tool, Request, OnComplete);
	return true;
}
