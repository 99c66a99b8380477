#pragma once

#include "CoreMinimal.h"

class FProperty;
class UObject;

/**
 * An edit of a template that others are based on (a Blueprint's class default object, a native component in it, the
 * template of a construction-script node): what those had not changed of their own follows the edit, as the editor's
 * details panel carries an archetype's change to its instances. Without it a derived Blueprint kept the template's
 * old values as its own at the next compile, but its package, not dirty, was not saved with them, so a reload gave
 * it the new ones.
 *
 * Made before the template is written; Propagate once it has been.
 */
class FOrlixAITemplateEdit
{
public:
	explicit FOrlixAITemplateEdit(UObject* InTemplate);

	/** Gives each instance that held the template's old value of a changed property the new value. */
	void Propagate() const;

private:
	struct FOldValue
	{
		const FProperty* Property;
		int32 Index;
		FString Text;
	};

	UObject* Template;
	TArray<UObject*> Instances;
	/** Only taken when the template has instances: most have none. */
	TArray<FOldValue> OldValues;
};
