/*
 * Blueprint node that reads the current value of one analog key, built on the call-function node
 * and aimed at AActor::GetInputAxisKeyValue. GetMenuActions adds a palette entry per suitable key,
 * and the entry's spawner passes its key to Initialize. From then on InputAxisKey holds the
 * choice, and the key pin's default text is only a copy of it, written when pins are allocated and
 * again after reconstruction.
 */
#include "K2Node_GetInputAxisKeyValue.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "GameFramework/Actor.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GetInputAxisKeyValue, UK2Node_CallFunction, {
	AddNativeProperty(Class, TEXT("InputAxisKey"), &UK2Node_GetInputAxisKeyValue::InputAxisKey);
	AddNativeProperty(Class, TEXT("bConsumeInput"), &UK2Node_GetInputAxisKeyValue::bConsumeInput);
	AddNativeProperty(Class, TEXT("bExecuteWhenPaused"), &UK2Node_GetInputAxisKeyValue::bExecuteWhenPaused);
})

const FName UK2Node_GetInputAxisKeyValue::InputAxisKeyPinName(TEXT("InputAxisKey"));

// Has to run before AllocateDefaultPins: the base call node builds its pins from the function
// chosen here, and the pin's default text is taken from the key.
void UK2Node_GetInputAxisKeyValue::Initialize(const FKey AxisKey)
{
	InputAxisKey = AxisKey;
	SetFromFunction(AActor::StaticClass()->FindFunctionByName(TEXT("GetInputAxisKeyValue")));
}

void UK2Node_GetInputAxisKeyValue::AllocateDefaultPins()
{
	// The base creates the pins, so the key pin can be found only after this call.
	Super::AllocateDefaultPins();
	if (UEdGraphPin* KeyPin = FindPin(InputAxisKeyPinName, EGPD_Input))
	{
		KeyPin->DefaultValue = InputAxisKey.ToString();
		// The key is fixed by the palette entry and shown in the title, so the pin is not offered
		// for editing.
		KeyPin->bHidden = true;
	}
}

void UK2Node_GetInputAxisKeyValue::PostReconstructNode()
{
	// Reconstruction can carry an old pin's default over to the new pin, so the text is written
	// again from the property once the base is done.
	Super::PostReconstructNode();
	if (UEdGraphPin* KeyPin = FindPin(InputAxisKeyPinName, EGPD_Input))
	{
		KeyPin->DefaultValue = InputAxisKey.ToString();
	}
}

FText UK2Node_GetInputAxisKeyValue::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Get ") + InputAxisKey.GetDisplayName().ToString());
}

FText UK2Node_GetInputAxisKeyValue::GetTooltipText() const
{
	return FText::FromString(FString::Printf(TEXT("Returns the current value of input axis key %s.  If input is disabled for the actor the value will be 0."),
		*InputAxisKey.GetDisplayName().ToString()));
}

FText UK2Node_GetInputAxisKeyValue::GetMenuCategory() const
{
	return FText::FromString(FString::Printf(TEXT("Input|%s Values"), *EKeys::GetMenuCategoryDisplayName(InputAxisKey.GetMenuCategory()).ToString()));
}

void UK2Node_GetInputAxisKeyValue::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (!ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		return;
	}
	// One getter per analog axis the Blueprint can bind.
	TArray<FKey> AllKeys;
	EKeys::GetAllKeys(AllKeys);
	for (const FKey& Key : AllKeys)
	{
		if (!Key.IsBindableInBlueprints() || !Key.IsAxis1D())
		{
			continue;
		}
		// The lambda copies Key, as the spawner runs it long after AllKeys has gone out of scope.
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey, nullptr,
			UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([Key](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
			{
				static_cast<UK2Node_GetInputAxisKeyValue*>(NewNode)->Initialize(Key);
			})));
	}
}
