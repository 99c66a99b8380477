// Latent nodes built on a proxy object made by a factory function.

#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "FunctionParameterPins.h"
#include "K2Node_AsyncAction.h"
#include "K2Node_BaseAsyncTask.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_BaseAsyncTask, UK2Node, {
	AddNativeProperty(Class, TEXT("ProxyFactoryFunctionName"), &UK2Node_BaseAsyncTask::ProxyFactoryFunctionName);
	AddNativeProperty(Class, TEXT("ProxyFactoryClass"), &UK2Node_BaseAsyncTask::ProxyFactoryClass);
	AddNativeProperty(Class, TEXT("ProxyClass"), &UK2Node_BaseAsyncTask::ProxyClass);
	AddNativeProperty(Class, TEXT("ProxyActivateFunctionName"), &UK2Node_BaseAsyncTask::ProxyActivateFunctionName);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_AsyncAction, UK2Node_BaseAsyncTask, {})

UFunction* UK2Node_BaseAsyncTask::GetFactoryFunction() const
{
	return ProxyFactoryClass ? ProxyFactoryClass->FindFunctionByName(ProxyFactoryFunctionName) : nullptr;
}

void UK2Node_BaseAsyncTask::AllocateDefaultPins()
{
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);

	// Each event of the proxy is an execution output; the parameters of the first one's signature are data outputs.
	const UFunction* DelegateSignature = nullptr;
	for (TFieldIterator<FProperty> It(ProxyClass); It; ++It)
	{
		if (const FMulticastDelegateProperty* Delegate = CastField<FMulticastDelegateProperty>(*It))
		{
			UEdGraphPin* ExecPin = CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, Delegate->GetFName());
			ExecPin->PinToolTip = Delegate->GetToolTipText().ToString();
			ExecPin->PinFriendlyName = Delegate->GetDisplayNameText();
			DelegateSignature = DelegateSignature ? DelegateSignature : Delegate->SignatureFunction;
		}
	}
	if (DelegateSignature)
	{
		for (TFieldIterator<FProperty> It(DelegateSignature); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
		{
			FEdGraphPinType PinType;
			if ((!It->HasAnyPropertyFlags(CPF_OutParm) || It->HasAnyPropertyFlags(CPF_ReferenceParm)) && Schema->ConvertPropertyToPinType(*It, PinType))
			{
				CreatePin(EGPD_Output, PinType, It->GetFName());
			}
		}
	}

	// The factory's inputs; its return value is the proxy, which the node keeps to itself.
	const UFunction* Factory = GetFactoryFunction();
	if (!Factory)
	{
		return;
	}
	const TSet<FName> PinsToHide = UE::BlueprintGraph::GetHiddenParameterPins(GetGraph(), Factory);
	for (TFieldIterator<FProperty> It(Factory); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
	{
		FEdGraphPinType PinType;
		if ((It->HasAnyPropertyFlags(CPF_OutParm) && !It->HasAnyPropertyFlags(CPF_ReferenceParm)) || !Schema->ConvertPropertyToPinType(*It, PinType))
		{
			continue;
		}
		UEdGraphPin* Pin = CreatePin(EGPD_Input, PinType, It->GetFName());
		UE::BlueprintGraph::ApplyParameterPinRules(Pin, Factory, *It);
		Pin->bHidden = PinsToHide.Contains(Pin->PinName);
	}
}

FText UK2Node_BaseAsyncTask::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UFunction* Factory = GetFactoryFunction();
	return Factory ? Factory->GetDisplayNameText() : FText::FromString(FName::NameToDisplayString(ProxyFactoryFunctionName.ToString(), false));
}

FText UK2Node_BaseAsyncTask::GetTooltipText() const
{
	const UFunction* Factory = GetFactoryFunction();
	return Factory ? Factory->GetToolTipText() : FText::GetEmpty();
}

FText UK2Node_BaseAsyncTask::GetMenuCategory() const
{
	const UFunction* Factory = GetFactoryFunction();
	return Factory ? FText::FromString(Factory->GetMetaData(TEXT("Category"))) : FText::GetEmpty();
}

void UK2Node_AsyncAction::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	UClass* ActionBase = FindObject<UClass>(nullptr, TEXT("/Script/Engine.BlueprintAsyncActionBase"));
	if (!ActionBase || !ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		return;
	}
	for (TObjectIterator<UClass> ClassIt; ClassIt; ++ClassIt)
	{
		UClass* Class = *ClassIt;
		if (!Class->IsChildOf(ActionBase) || Class->HasAnyClassFlags(CLASS_Abstract) || Class->ClassGeneratedBy)
		{
			continue;
		}
		for (TFieldIterator<UFunction> FuncIt(Class, EFieldIteratorFlags::ExcludeSuper); FuncIt; ++FuncIt)
		{
			UFunction* Function = *FuncIt;
			const FObjectPropertyBase* Return = CastField<FObjectPropertyBase>(Function->GetReturnProperty());
			if (!Function->HasAnyFunctionFlags(FUNC_Static) || !Function->HasMetaData(TEXT("BlueprintInternalUseOnly")) || !Return
				|| !Return->PropertyClass || !Return->PropertyClass->IsChildOf(ActionBase))
			{
				continue;
			}
			const TWeakObjectPtr<UClass> WeakFactoryClass(Class);
			const TWeakObjectPtr<UClass> WeakProxyClass(Return->PropertyClass);
			const FName FunctionName = Function->GetFName();
			ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey, nullptr,
				UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([WeakFactoryClass, WeakProxyClass, FunctionName](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
				{
					UK2Node_AsyncAction* Node = static_cast<UK2Node_AsyncAction*>(NewNode);
					Node->ProxyFactoryFunctionName = FunctionName;
					Node->ProxyFactoryClass = WeakFactoryClass.Get();
					Node->ProxyClass = WeakProxyClass.Get();
					Node->ProxyActivateFunctionName = TEXT("Activate");
				})));
		}
	}
}
