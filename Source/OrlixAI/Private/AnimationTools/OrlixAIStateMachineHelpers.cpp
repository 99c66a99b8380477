/*
 * Finds states and transitions in an anim state machine graph by name, checks proposed names and
 * writes transition settings from a JSON operation. Nothing is cached: each lookup walks the
 * graph's Nodes array again, so it sees edits made since the last call, at a cost that grows with
 * the machine. State names are compared ignoring case. The disabled flag alone is reached through
 * reflection, with one property lookup shared by its reader and its writer.
 */
#include "AnimationTools/OrlixAIStateMachineHelpers.h"

#include "AnimStateNodeBase.h"
#include "AnimStateTransitionNode.h"
#include "AlphaBlend.h"
#include "AnimationStateMachineGraph.h"
#include "EdGraph/EdGraph.h"
#include "Kismet2/Kismet2NameValidators.h"
#include "OrlixAINameCheck.h"
#include "OrlixAIUtils.h"
#include "Server/OrlixAIRequestLimits.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace
{
	// A missing end becomes "", which lets FindTransitions compare both ends without a null test
	// of its own.
	FString StateMachineEndName(const UAnimStateNodeBase* State)
	{
		return State ? State->GetStateName() : FString();
	}

	FString StateMachineBoolText(bool bValue)
	{
		return bValue ? TEXT("true") : TEXT("false");
	}

	// CastField also gives null when the member exists but is not a bool, so callers have one null
	// test for both cases.
	const FBoolProperty* FindTransitionDisabledProperty()
	{
		return CastField<FBoolProperty>(UAnimStateTransitionNode::StaticClass()->FindPropertyByName(TEXT("bDisabled")));
	}
}

FString StateMachineHelpers::InvalidNameMessage(const FString& Name)
{
	// This refusal is returned as it stands; the three checks below share the "Invalid name"
	// wrapping instead.
	if (const FString Hidden = OrlixAINameCheck::WhyNameIsRefused(Name, TEXT("name")); !Hidden.IsEmpty())
	{
		return Hidden;
	}
	FText Reason;
	FString Problem;
	// The first check that fails gives the message. "none" has no refused character and is caught
	// by the second check, "Idle->Run" by the third.
	if (!FName::IsValidXName(Name, UE_BLUEPRINT_INVALID_NAME_CHARACTERS, &Reason))
	{
		Problem = Reason.ToString();
	}
	else if (Name.Equals(TEXT("None"), ESearchCase::IgnoreCase))
	{
		Problem = TEXT("'None' is the engine's empty name");
	}
	else if (Name.Contains(TEXT("->"), ESearchCase::CaseSensitive))
	{
		Problem = TEXT("Name may not contain '->', which joins the two states of a transition address");
	}
	return Problem.IsEmpty() ? FString() : FString::Printf(TEXT("Invalid name '%s': %s"), *OrlixAIRequestLimits::Quote(Name), *Problem);
}

UAnimStateNodeBase* StateMachineHelpers::FindStateByName(UAnimationStateMachineGraph* Graph, const FString& Name)
{
	if (!Graph)
	{
		return nullptr;
	}
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		UAnimStateNodeBase* State = Cast<UAnimStateNodeBase>(Node);
		// Transition nodes derive from UAnimStateNodeBase too, so the cast alone would let them
		// through.
		if (State && !State->IsA<UAnimStateTransitionNode>() && State->GetStateName().Equals(Name, ESearchCase::IgnoreCase))
		{
			return State;
		}
	}
	return nullptr;
}

bool StateMachineHelpers::IsStateNameTaken(UAnimationStateMachineGraph* Graph, const FString& Name)
{
	if (!Graph)
	{
		return false;
	}
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		const UAnimStateNodeBase* State = Cast<UAnimStateNodeBase>(Node);
		// No transition filter here, unlike FindStateByName: a new state whose name equals a
		// transition's reported name counts as taken.
		if (State && State->GetStateName().Equals(Name, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

TArray<UAnimStateTransitionNode*> StateMachineHelpers::AllTransitions(UAnimationStateMachineGraph* Graph)
{
	TArray<UAnimStateTransitionNode*> Transitions;
	if (Graph)
	{
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			if (UAnimStateTransitionNode* Transition = Cast<UAnimStateTransitionNode>(Node))
			{
				Transitions.Add(Transition);
			}
		}
	}
	return Transitions;
}

TArray<UAnimStateTransitionNode*> StateMachineHelpers::FindTransitions(UAnimationStateMachineGraph* Graph, const FString& From, const FString& To)
{
	TArray<UAnimStateTransitionNode*> Found;
	for (UAnimStateTransitionNode* Transition : AllTransitions(Graph))
	{
		// Direction counts: a transition from Idle to Run is not found with From "Run" and To
		// "Idle", even when it is bidirectional. Several transitions may join the same two states,
		// hence the array.
		if (StateMachineEndName(Transition->GetPreviousState()).Equals(From, ESearchCase::IgnoreCase)
			&& StateMachineEndName(Transition->GetNextState()).Equals(To, ESearchCase::IgnoreCase))
		{
			Found.Add(Transition);
		}
	}
	return Found;
}

FString StateMachineHelpers::BoundGraphAddress(const FString& StateMachineAddress, UAnimStateNodeBase* Node)
{
	const UEdGraph* BoundGraph = Node ? Node->GetBoundGraph() : nullptr;
	// With the address "AnimGraph/Locomotion" and a bound graph named "Idle" this gives
	// "AnimGraph/Locomotion/Idle".
	return BoundGraph ? StateMachineAddress + TEXT("/") + BoundGraph->GetName() : FString();
}

// Each field is optional: one that is absent or cannot be read as its type leaves the transition's
// value alone and adds no text. Transition and Operation must not be null.
TArray<FString> StateMachineHelpers::ApplyTransitionProps(UAnimStateTransitionNode* Transition, const TSharedPtr<FJsonObject>& Operation)
{
	TArray<FString> Applied;
	double Number = 0.0;
	bool bFlag = false;
	if (Operation->TryGetNumberField(TEXT("crossfade_duration"), Number))
	{
		Transition->CrossfadeDuration = static_cast<float>(Number);
		// The text is made from the stored float, so it shows what the transition now holds: 0.25
		// gives "crossfade_duration=0.250".
		Applied.Add(FString::Printf(TEXT("crossfade_duration=%.3f"), Transition->CrossfadeDuration));
	}
	if (Operation->TryGetNumberField(TEXT("priority_order"), Number))
	{
		// A double beyond the int32 range has no defined plain cast, so the conversion goes
		// through the helper.
		Transition->PriorityOrder = OrlixAIUtils::SaturateToInt32(Number);
		Applied.Add(FString::Printf(TEXT("priority_order=%d"), Transition->PriorityOrder));
	}
	FString BlendMode;
	if (Operation->TryGetStringField(TEXT("blend_mode"), BlendMode) && !BlendMode.IsEmpty())
	{
		if (const UEnum* BlendEnum = StaticEnum<EAlphaBlendOption>())
		{
			// Both "Linear" and "EAlphaBlendOption::Linear" are accepted: the text is tried as
			// sent, then with the enum's prefix.
			int64 Value = BlendEnum->GetValueByNameString(BlendMode);
			if (Value == INDEX_NONE)
			{
				Value = BlendEnum->GetValueByNameString(TEXT("EAlphaBlendOption::") + BlendMode);
			}
			if (Value != INDEX_NONE)
			{
				Transition->BlendMode = static_cast<EAlphaBlendOption>(Value);
				Applied.Add(TEXT("blend_mode=") + BlendMode);
			}
		}
	}
	if (Operation->TryGetBoolField(TEXT("automatic_rule"), bFlag))
	{
		Transition->bAutomaticRuleBasedOnSequencePlayerInState = bFlag;
		Applied.Add(TEXT("automatic_rule=") + StateMachineBoolText(bFlag));
	}
	if (Operation->TryGetNumberField(TEXT("automatic_rule_trigger_time"), Number))
	{
		Transition->AutomaticRuleTriggerTime = static_cast<float>(Number);
		Applied.Add(FString::Printf(TEXT("automatic_rule_trigger_time=%.3f"), Transition->AutomaticRuleTriggerTime));
	}
	if (Operation->TryGetBoolField(TEXT("bidirectional"), bFlag))
	{
		Transition->Bidirectional = bFlag;
		Applied.Add(TEXT("bidirectional=") + StateMachineBoolText(bFlag));
	}
	if (Operation->TryGetBoolField(TEXT("disabled"), bFlag))
	{
		// Both outcomes add a text, so the caller can tell an unsupported flag from one that was
		// not sent.
		Applied.Add(SetTransitionDisabled(Transition, bFlag) ? TEXT("disabled=") + StateMachineBoolText(bFlag)
															 : FString(TEXT("disabled=unsupported (this engine's transitions cannot be disabled)")));
	}
	if (Operation->TryGetNumberField(TEXT("min_time_before_reentry"), Number))
	{
		// The number is read just to detect the field; nothing is written to the transition.
		Applied.Add(TEXT("min_time_before_reentry=unsupported (requires UE 5.7+)"));
	}
	return Applied;
}

bool StateMachineHelpers::IsTransitionDisabled(const UAnimStateTransitionNode* Transition)
{
	const FBoolProperty* Property = FindTransitionDisabledProperty();
	return Property && Property->GetPropertyValue_InContainer(Transition);
}

bool StateMachineHelpers::SetTransitionDisabled(UAnimStateTransitionNode* Transition, bool bDisabled)
{
	const FBoolProperty* Property = FindTransitionDisabledProperty();
	if (!Property)
	{
		return false;
	}
	// Writes the member directly, which raises no property-change notification; recording and
	// announcing the edit is left to the caller.
	Property->SetPropertyValue_InContainer(Transition, bDisabled);
	return true;
}
