#include "K2Node_PlayMontage.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_PlayMontage, UK2Node_BaseAsyncTask, {})

void UK2Node_PlayMontage::AllocateDefaultPins()
{
	// The node always stands for the montage proxy; text written by the editor names the same.
	if (!ProxyClass)
	{
		UClass* Proxy = FindObject<UClass>(nullptr, TEXT("/Script/AnimGraphRuntime.PlayMontageCallbackProxy"));
		ProxyFactoryFunctionName = TEXT("CreateProxyObjectForPlayMontage");
		ProxyFactoryClass = Proxy;
		ProxyClass = Proxy;
	}
	Super::AllocateDefaultPins();
}

FText UK2Node_PlayMontage::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Play Montage"));
}

FText UK2Node_PlayMontage::GetMenuCategory() const
{
	return FText::FromString(TEXT("Animation|Montage"));
}

void UK2Node_PlayMontage::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey));
	}
}
