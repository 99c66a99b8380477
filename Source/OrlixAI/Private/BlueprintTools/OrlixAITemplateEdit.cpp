#include "BlueprintTools/OrlixAITemplateEdit.h"

#include "UObject/UObjectHash.h"
#include "UObject/UnrealType.h"

namespace
{
	/** Values a template passes on: not transient, and no instanced subobject, which each instance owns. */
	bool IsPassedToInstances(const FProperty& Property)
	{
		return !Property.HasAnyPropertyFlags(CPF_Transient | CPF_InstancedReference | CPF_ContainsInstancedReference);
	}

	FString TemplateValueText(const FProperty& Property, UObject* Object, int32 Index)
	{
		FString Text;
		Property.ExportTextItem_Direct(Text, Property.ContainerPtrToValuePtr<void>(Object, Index), nullptr, Object, PPF_None);
		return Text;
	}

	/** The class whose default object (a default object's subobject) or whose layout (a component template) holds Template. */
	UClass* FindHoldingClass(UObject* Template)
	{
		for (UObject* Object = Template; Object; Object = Object->GetOuter())
		{
			if (Object->HasAnyFlags(RF_ClassDefaultObject))
			{
				return Object->GetClass();
			}
			if (UClass* Class = Cast<UClass>(Object))
			{
				return Class;
			}
		}
		return nullptr;
	}

	/**
	 * The objects based on Template, looked for only where they can be: the objects of its holding class and of the
	 * classes derived from it (default objects, placed instances) with what they hold, and what the derived classes
	 * hold (their templates of inherited components). GetArchetypeInstances walks every object of the template's
	 * class instead, which cost a batch of component edits the project's components once per operation.
	 */
	void FindInstances(UObject* Template, TArray<UObject*>& OutInstances)
	{
		UClass* Holder = FindHoldingClass(Template);
		if (!Holder)
		{
			return;
		}
		TArray<UObject*> Candidates;
		GetObjectsOfClass(Holder, Candidates, true, RF_NoFlags, EInternalObjectFlags::Garbage);
		TArray<UClass*> DerivedClasses;
		GetDerivedClasses(Holder, DerivedClasses);
		TArray<UObject*> Outers = Candidates;
		Outers.Append(DerivedClasses);
		for (UObject* Outer : Outers)
		{
			GetObjectsWithOuter(Outer, Candidates, true, RF_NoFlags, EInternalObjectFlags::Garbage);
		}
		for (UObject* Candidate : Candidates)
		{
			if (Candidate != Template && Candidate->IsA(Template->GetClass()) && Candidate->IsBasedOnArchetype(Template))
			{
				OutInstances.Add(Candidate);
			}
		}
	}
}

FOrlixAITemplateEdit::FOrlixAITemplateEdit(UObject* InTemplate)
	: Template(InTemplate)
{
	if (!Template)
	{
		return;
	}
	FindInstances(Template, Instances);
	if (Instances.IsEmpty())
	{
		return;
	}
	for (TFieldIterator<FProperty> It(Template->GetClass()); It; ++It)
	{
		if (IsPassedToInstances(**It))
		{
			for (int32 Index = 0; Index < It->ArrayDim; ++Index)
			{
				OldValues.Add({*It, Index, TemplateValueText(**It, Template, Index)});
			}
		}
	}
}

void FOrlixAITemplateEdit::Propagate() const
{
	for (const FOldValue& Old : OldValues)
	{
		if (TemplateValueText(*Old.Property, Template, Old.Index).Equals(Old.Text, ESearchCase::CaseSensitive))
		{
			continue;
		}
		for (UObject* Instance : Instances)
		{
			if (TemplateValueText(*Old.Property, Instance, Old.Index).Equals(Old.Text, ESearchCase::CaseSensitive))
			{
				// Recorded for undo where it can be; its package needs no save for it: what it saves is what differs from the template.
				Instance->Modify(false);
				Old.Property->CopySingleValue(Old.Property->ContainerPtrToValuePtr<void>(Instance, Old.Index), Old.Property->ContainerPtrToValuePtr<void>(Template, Old.Index));
			}
		}
	}
}
