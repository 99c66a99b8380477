#pragma once

#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "UObject/Class.h"
#include "UObject/UObjectIterator.h"

namespace UE::BlueprintGraph
{
	/**
	 * Registers one menu action of ActionKey's node class per enumeration that Blueprints may use; each spawned
	 * node is handed its enumeration through SetEnum(TNode*, UEnum*).
	 */
	template <typename TNode, typename FSetEnum>
	void RegisterActionPerBlueprintEnum(FBlueprintActionDatabaseRegistrar& ActionRegistrar, UClass* ActionKey, FSetEnum SetEnum)
	{
		if (!ActionRegistrar.IsOpenForRegistration(ActionKey))
		{
			return;
		}
		for (TObjectIterator<UEnum> It; It; ++It)
		{
			if (!It->HasMetaData(TEXT("BlueprintType")))
			{
				continue;
			}
			const TWeakObjectPtr<UEnum> WeakEnum(*It);
			ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey, nullptr,
				UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([WeakEnum, SetEnum](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
				{
					SetEnum(static_cast<TNode*>(NewNode), WeakEnum.Get());
				})));
		}
	}
}
