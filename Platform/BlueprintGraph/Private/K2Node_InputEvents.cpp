// The input event nodes other than the plain key event: axis keys, vector axes, axis and action mappings, touch.
// The project's input mappings are not part of this editor, so the mapping events have no menu entries; they
// come from text and from the graph tools.

#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "K2Node_InputAction.h"
#include "K2Node_InputAxisEvent.h"
#include "K2Node_InputAxisKeyEvent.h"
#include "K2Node_InputTouch.h"
#include "K2Node_InputVectorAxisEvent.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// The vector axis event below registers no properties of its own, since its key and binding flags
// come from the axis key event it derives from.
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_InputAxisKeyEvent, UK2Node_Event, {
	AddNativeProperty(Class, TEXT("AxisKey"), &UK2Node_InputAxisKeyEvent::AxisKey);
	AddNativeProperty(Class, TEXT("bConsumeInput"), &UK2Node_InputAxisKeyEvent::bConsumeInput);
	AddNativeProperty(Class, TEXT("bExecuteWhenPaused"), &UK2Node_InputAxisKeyEvent::bExecuteWhenPaused);
	AddNativeProperty(Class, TEXT("bOverrideParentBinding"), &UK2Node_InputAxisKeyEvent::bOverrideParentBinding);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_InputVectorAxisEvent, UK2Node_InputAxisKeyEvent, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_InputAxisEvent, UK2Node_Event, {
	AddNativeProperty(Class, TEXT("InputAxisName"), &UK2Node_InputAxisEvent::InputAxisName);
	AddNativeProperty(Class, TEXT("bConsumeInput"), &UK2Node_InputAxisEvent::bConsumeInput);
	AddNativeProperty(Class, TEXT("bExecuteWhenPaused"), &UK2Node_InputAxisEvent::bExecuteWhenPaused);
	AddNativeProperty(Class, TEXT("bOverrideParentBinding"), &UK2Node_InputAxisEvent::bOverrideParentBinding);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_InputAction, UK2Node, {
	AddNativeProperty(Class, TEXT("InputActionName"), &UK2Node_InputAction::InputActionName);
	AddNativeProperty(Class, TEXT("bConsumeInput"), &UK2Node_InputAction::bConsumeInput);
	AddNativeProperty(Class, TEXT("bExecuteWhenPaused"), &UK2Node_InputAction::bExecuteWhenPaused);
	AddNativeProperty(Class, TEXT("bOverrideParentBinding"), &UK2Node_InputAction::bOverrideParentBinding);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_InputTouch, UK2Node, {
	AddNativeProperty(Class, TEXT("bConsumeInput"), &UK2Node_InputTouch::bConsumeInput);
	AddNativeProperty(Class, TEXT("bExecuteWhenPaused"), &UK2Node_InputTouch::bExecuteWhenPaused);
	AddNativeProperty(Class, TEXT("bOverrideParentBinding"), &UK2Node_InputTouch::bOverrideParentBinding);
})

namespace
{
	/** The axis events implement the engine's axis handler signatures, delegates the Engine package declares. */
	const TCHAR* const InputAxisHandlerSignature = TEXT("InputAxisHandlerDynamicSignature__DelegateSignature");
	// Unreal adds the __DelegateSignature suffix to the function that describes a delegate type,
	// so these strings must keep it to be found.
	const TCHAR* const InputVectorAxisHandlerSignature = TEXT("InputVectorAxisHandlerDynamicSignature__DelegateSignature");
}

// The event's signature is set here rather than in Initialize because it is the same for each key;
// only the key and the function name differ between nodes.
UK2Node_InputAxisKeyEvent::UK2Node_InputAxisKeyEvent()
{
	// Marks the generated function as internal machinery, which input binding calls and other
	// Blueprint code does not.
	bInternalEvent = true;
	EventReference.SetExternalDelegateMember(InputAxisHandlerSignature);
}

// Sets the key and, from it, the name of the function the event compiles to. The node's own name
// is part of the result, so the node must already have its name when this runs.
void UK2Node_InputAxisKeyEvent::Initialize(const FKey InAxisKey)
{
	AxisKey = InAxisKey;
	// The node name keeps two events for the same key in one graph apart. Key Gamepad_LeftX on a
	// node named K2Node_InputAxisKeyEvent_0 gives
	// InpAxisKeyEvt_Gamepad_LeftX_K2Node_InputAxisKeyEvent_0.
	CustomFunctionName = FName(*FString::Printf(TEXT("InpAxisKeyEvt_%s_%s"), *AxisKey.ToString(), *GetName()));
}

FText UK2Node_InputAxisKeyEvent::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return AxisKey.GetDisplayName();
}

FText UK2Node_InputAxisKeyEvent::GetTooltipText() const
{
	return FText::FromString(FString::Printf(TEXT("Event that provides the current value of the %s axis once per frame when input is enabled for the containing actor."),
		*AxisKey.GetDisplayName().ToString()));
}

FText UK2Node_InputAxisKeyEvent::GetMenuCategory() const
{
	// The bar separates menu levels, so a key whose category displays as "Gamepad" is listed under
	// Input, then "Gamepad Events".
	return FText::FromString(FString::Printf(TEXT("Input|%s Events"), *EKeys::GetMenuCategoryDisplayName(AxisKey.GetMenuCategory()).ToString()));
}

void UK2Node_InputAxisKeyEvent::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// GetClass is the runtime class, so when this runs on a derived node the entries are
	// registered for, and spawn, that derived class.
	UClass* ActionKey = GetClass();
	if (!ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		return;
	}
	TArray<FKey> AllKeys;
	EKeys::GetAllKeys(AllKeys);
	for (const FKey& Key : AllKeys)
	{
		if (!IsOfferedKey(Key))
		{
			continue;
		}
		// Key is captured by value because the delegate outlives both the loop and the array.
		// Initialize runs on the spawned node, so the function name is built from that node's name
		// and not from this object's.
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey, nullptr,
			UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([Key](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
			{
				static_cast<UK2Node_InputAxisKeyEvent*>(NewNode)->Initialize(Key);
			})));
	}
}

UK2Node_InputVectorAxisEvent::UK2Node_InputVectorAxisEvent()
{
	// The base constructor has already run and set the single-value signature along with the
	// internal flag. This call replaces only the signature, so the handler receives a vector.
	EventReference.SetExternalDelegateMember(InputVectorAxisHandlerSignature);
}

UK2Node_InputAxisEvent::UK2Node_InputAxisEvent()
{
	bInternalEvent = true;
	// A named axis delivers one number, as an axis key does, so both events share this signature.
	EventReference.SetExternalDelegateMember(InputAxisHandlerSignature);
}

void UK2Node_InputAxisEvent::Initialize(const FName AxisName)
{
	InputAxisName = AxisName;
	// Built like the axis key event's name but with another prefix, so the two kinds cannot clash:
	// axis MoveForward on node K2Node_InputAxisEvent_0 gives
	// InpAxisEvt_MoveForward_K2Node_InputAxisEvent_0.
	CustomFunctionName = FName(*FString::Printf(TEXT("InpAxisEvt_%s_%s"), *InputAxisName.ToString(), *GetName()));
}

FText UK2Node_InputAxisEvent::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// The menu already groups these under "Axis Events", so it shows the bare name; in the graph
	// the prefix tells the node from others using the same name.
	return TitleType == ENodeTitleType::MenuTitle ? FText::FromName(InputAxisName) : FText::FromString(TEXT("InputAxis ") + InputAxisName.ToString());
}

FText UK2Node_InputAxisEvent::GetTooltipText() const
{
	return FText::FromString(FString::Printf(TEXT("Event that provides the current value of the %s axis once per frame when input is enabled for the containing actor."),
		*InputAxisName.ToString()));
}

FText UK2Node_InputAxisEvent::GetMenuCategory() const
{
	return FText::FromString(TEXT("Input|Axis Events"));
}

// The node starts execution itself, so it has no exec input, only one exec output for each phase
// of the press.
void UK2Node_InputAction::AllocateDefaultPins()
{
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, TEXT("Pressed"));
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, TEXT("Released"));
	// Several keys may be bound to one action, so the key is passed out for the graph to tell them
	// apart.
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, FKey::StaticStruct(), TEXT("Key"));
}

FText UK2Node_InputAction::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return TitleType == ENodeTitleType::MenuTitle ? FText::FromName(InputActionName) : FText::FromString(TEXT("InputAction ") + InputActionName.ToString());
}

FText UK2Node_InputAction::GetTooltipText() const
{
	return FText::FromString(FString::Printf(TEXT("Event for when the keys bound to input action %s are pressed or released."), *InputActionName.ToString()));
}

FText UK2Node_InputAction::GetMenuCategory() const
{
	return FText::FromString(TEXT("Input|Action Events"));
}

// Accepts only a graph listed directly in its Blueprint's UbergraphPages. A function graph fails
// the test, and so does a graph nested inside an event graph: its outer chain leads to the
// Blueprint, but the array does not hold it.
bool UK2Node_InputAction::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	// A null graph, or one outside a Blueprint, leaves this null and the check below then returns
	// false.
	const UBlueprint* Blueprint = TargetGraph ? TargetGraph->GetTypedOuter<UBlueprint>() : nullptr;
	return Super::IsCompatibleWithGraph(TargetGraph) && Blueprint && Blueprint->UbergraphPages.Contains(TargetGraph);
}

void UK2Node_InputTouch::AllocateDefaultPins()
{
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, TEXT("Pressed"));
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, TEXT("Released"));
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, TEXT("Moved"));
	// FVector is a core type without a StaticStruct of its own, so its struct comes from
	// TBaseStructure, unlike FKey above.
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, TBaseStructure<FVector>::Get(), TEXT("Location"));
	// The enum is looked up by path, which needs no C++ type here. The lookup returns null if the
	// enum is not registered, and the pin then has no enum to go with its byte type.
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Byte, FindObject<UEnum>(nullptr, TEXT("/Script/InputCore.ETouchIndex")), TEXT("FingerIndex"));
}

FText UK2Node_InputTouch::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TitleType == ENodeTitleType::MenuTitle ? TEXT("Touch") : TEXT("InputTouch"));
}

FText UK2Node_InputTouch::GetTooltipText() const
{
	return FText::FromString(TEXT("Event for when a finger presses, releases or is moved on a touch device."));
}

FText UK2Node_InputTouch::GetMenuCategory() const
{
	return FText::FromString(TEXT("Input"));
}

bool UK2Node_InputTouch::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	// Same rule as for the action event: only top-level event graphs of a Blueprint qualify, and a
	// null graph is refused.
	const UBlueprint* Blueprint = TargetGraph ? TargetGraph->GetTypedOuter<UBlueprint>() : nullptr;
	return Super::IsCompatibleWithGraph(TargetGraph) && Blueprint && Blueprint->UbergraphPages.Contains(TargetGraph);
}

void UK2Node_InputTouch::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		// One entry without a customize delegate is enough, as this node has no key or name to
		// fill in after spawning.
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}
