/*
 * Blueprint event node for a single key, with exec outputs for press and release and optional
 * modifier keys. GetMenuActions adds one palette entry per button key, whose spawner writes the
 * key straight into InputKey. The title, tooltip and menu category are worked out from that key
 * and the modifier flags on each request, so nothing has to be refreshed when a property changes.
 */
#include "K2Node_InputKey.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_InputKey, UK2Node, {
	AddNativeProperty(Class, TEXT("InputKey"), &UK2Node_InputKey::InputKey);
	AddNativeProperty(Class, TEXT("bConsumeInput"), &UK2Node_InputKey::bConsumeInput);
	AddNativeProperty(Class, TEXT("bExecuteWhenPaused"), &UK2Node_InputKey::bExecuteWhenPaused);
	AddNativeProperty(Class, TEXT("bOverrideParentBinding"), &UK2Node_InputKey::bOverrideParentBinding);
	AddNativeProperty(Class, TEXT("bControl"), &UK2Node_InputKey::bControl);
	AddNativeProperty(Class, TEXT("bAlt"), &UK2Node_InputKey::bAlt);
	AddNativeProperty(Class, TEXT("bShift"), &UK2Node_InputKey::bShift);
	AddNativeProperty(Class, TEXT("bCommand"), &UK2Node_InputKey::bCommand);
})

void UK2Node_InputKey::AllocateDefaultPins()
{
	// There is no exec input, since the key press itself starts execution.
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, TEXT("Pressed"));
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, TEXT("Released"));
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, FKey::StaticStruct(), TEXT("Key"));
}

FText UK2Node_InputKey::GetModifierText() const
{
	// The order is fixed as Ctrl, Alt, Shift, Cmd, so a given set of flags has one spelling. With
	// bShift and bControl set the result is "Ctrl+Shift"; with no flag set it is empty.
	TArray<FString> Modifiers;
	if (bControl)
	{
		Modifiers.Add(TEXT("Ctrl"));
	}
	if (bAlt)
	{
		Modifiers.Add(TEXT("Alt"));
	}
	if (bShift)
	{
		Modifiers.Add(TEXT("Shift"));
	}
	if (bCommand)
	{
		Modifiers.Add(TEXT("Cmd"));
	}
	return FText::FromString(FString::Join(Modifiers, TEXT("+")));
}

FText UK2Node_InputKey::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// Without this test a key with no modifiers would get a title that starts with a space.
	// Control and Shift with the K key give "Ctrl+Shift K", and K alone gives "K".
	if (bControl || bAlt || bShift || bCommand)
	{
		return FText::FromString(GetModifierText().ToString() + TEXT(" ") + GetKeyText().ToString());
	}
	return GetKeyText();
}

FText UK2Node_InputKey::GetTooltipText() const
{
	// Reusing the title puts the modifiers in the tooltip too. The title type passed makes no
	// difference, as GetNodeTitle does not look at it.
	return FText::FromString(FString::Printf(TEXT("Events for when the %s key is pressed or released."), *GetNodeTitle(ENodeTitleType::FullTitle).ToString()));
}

FText UK2Node_InputKey::GetMenuCategory() const
{
	return FText::FromString(FString::Printf(TEXT("Input|%s Events"), *EKeys::GetMenuCategoryDisplayName(InputKey.GetMenuCategory()).ToString()));
}

// Limits the node to graphs listed directly in the Blueprint's UbergraphPages; functions, nested
// graphs and a null graph are refused.
bool UK2Node_InputKey::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	const UBlueprint* Blueprint = TargetGraph ? TargetGraph->GetTypedOuter<UBlueprint>() : nullptr;
	return Super::IsCompatibleWithGraph(TargetGraph) && Blueprint && Blueprint->UbergraphPages.Contains(TargetGraph);
}

void UK2Node_InputKey::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (!ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		return;
	}
	// One key event per button; analog axes have their own event nodes. Gesture keys are offered only while the
	// project's gesture recogniser is on, which it is not by default (the stand-in has no input settings).
	TArray<FKey> AllKeys;
	EKeys::GetAllKeys(AllKeys);
	for (const FKey& Key : AllKeys)
	{
		if (!Key.IsBindableInBlueprints() || Key.IsAnalog() || Key.IsGesture())
		{
			continue;
		}
		// The entry sets only the key, so there is one per key and not one per modifier
		// combination. Key is copied into the lambda because the array is gone by the time the
		// spawner runs it.
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey, nullptr,
			UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([Key](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
			{
				static_cast<UK2Node_InputKey*>(NewNode)->InputKey = Key;
			})));
	}
}
