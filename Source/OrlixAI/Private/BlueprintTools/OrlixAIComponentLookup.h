#pragma once

#include "CoreMinimal.h"

class UActorComponent;
class UBlueprint;
class USCS_Node;
class USimpleConstructionScript;

/** The first node of Script (any depth, stored order) whose variable name equals Name, letter case ignored; null when none. */
ORLIXAI_API USCS_Node* FindSCSNodeByName(USimpleConstructionScript* Script, const FString& Name);

/**
 * The component template named Name that a Blueprint's instances start from: its own construction-script
 * node's ("scs"); for a node of an ancestor Blueprint ("inherited_blueprint") this Blueprint's override template,
 * made on demand when bCreateOverride (so that writing to it never changes the ancestor's), else the ancestor
 * node's own template; or the native component in the generated class's default object, by subobject name or by
 * the name of the property holding it ("native"). OutSource says which; null with OutSource empty when there is
 * no such component (or no override could be made for writing).
 */
ORLIXAI_API UActorComponent* ResolveComponentTemplate(UBlueprint* Blueprint, const FString& Name, FString& OutSource, bool bCreateOverride);

/**
 * The template an operation writes once its checks have passed, read with ResolveComponentTemplate first: for a
 * component of an ancestor Blueprint, this Blueprint's override, made only now, so that an operation that fails
 * its checks leaves no override behind. Null when there is no such component or no override could be made.
 */
ORLIXAI_API UActorComponent* ResolveWrittenComponentTemplate(UBlueprint* Blueprint, const FString& Name);
