#include "BlueprintTools/OrlixAITemplateEdit.h"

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
}

FOrlixAITemplateEdit::FOrlixAITemplateEdit(UObject* InTemplate)
	: Template(InTemplate)
{
	if (!Template)
	{
		return;
	}
	Template->GetArchetypeInstances(Instances);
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
