#include "K2Node_PlayMontage.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_PlayMontage, UK2Node_BaseAsyncTask, {})

UK2Node_PlayMontage::UK2Node_PlayMontage()
{
	// Set for the class defaults too, so that node text leaves them out as the editor's does.
	UClass* Proxy = FindObject<UClass>(nullptr, TEXT("/Script/AnimGraphRuntime.PlayMontageCallbackProxy"));
	ProxyFactoryFunctionName = TEXT("CreateProxyObjectForPlayMontage");
	ProxyFactoryClass = Proxy;
	ProxyClass = Proxy;
}

FText UK2Node_PlayMontage::GetTooltipText() const
{
	return FText::FromString(TEXT("Plays a Montage on a SkeletalMeshComponent"));
}

FText UK2Node_PlayMontage::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Play Montage"));
}

FText UK2Node_PlayMontage::GetMenuCategory() const
{
	return FText::FromString(TEXT("Animation|Montage"));
}
