// BArchivable: an object that can be stored in a BMessage and made again from it.
//
// Archive() writes the object's state into a message: BArchivable's own version adds the
// name of the object's class to the "class" field, and each class adds its own fields after
// calling its parent's version. With deep true, the objects that an object owns (a view's
// children, a list's rows, a tab's page) go in too, each as a message of its own; with false
// they are left out. A class's archive constructor, T(BMessage* archive), reads the fields
// back, and its static Instantiate() makes the object when the archive is one of that class
// (validate_instantiation) and gives NULL otherwise.
//
// instantiate_object() finds the Instantiate function by the class name in the archive:
// among the kit's own classes, then among the functions that the program and its shared
// libraries export (a program exports its own only when linked with -rdynamic, CMake's
// ENABLE_EXPORTS). A class that has no Instantiate of its own cannot be made from its archive.
//
// A few kit classes cannot be archived here (their headers say why): their archive
// constructors and Instantiate are deleted, so that code that relies on them does not build,
// and their Archive() returns B_NOT_ALLOWED.
#ifndef _ARCHIVABLE_H
#define _ARCHIVABLE_H

#include <OS.h>
#include <SupportDefs.h>

class BMessage;

// The field that holds the class names of an archive.
#define B_CLASS_FIELD "class"

class BArchivable
{
public:
    BArchivable();
    // BArchivable itself keeps nothing in the archive but the class name.
    BArchivable(BMessage* from);
    virtual ~BArchivable();

    // B_BAD_VALUE when into is NULL.
    virtual status_t Archive(BMessage* into, bool deep = true) const;
    // BArchivable is not made from an archive: this always gives NULL (errno B_BAD_VALUE).
    static BArchivable* Instantiate(BMessage* from);
};

typedef BArchivable* (*instantiation_func)(BMessage*);

// Makes the object that from describes; NULL when from is NULL, names no class that can be
// found (errno B_BAD_VALUE) or is refused by the class (errno B_MISMATCHED_VALUES). Each
// name of the "class" field is tried in order. Nothing is ever loaded for it: *id is always
// B_ERROR, as no image is loaded to find the class.
BArchivable* instantiate_object(BMessage* from, image_id* id);
BArchivable* instantiate_object(BMessage* from);

// Whether from is an archive of className (one of the names in its "class" field); when it
// is not, errno is B_MISMATCHED_VALUES (B_BAD_VALUE when from is NULL).
bool validate_instantiation(BMessage* from, const char* className);

// The Instantiate function of className, NULL when there is none. The class is looked for in
// this process, whatever the signature: no other program's code is loaded for it.
instantiation_func find_instantiation_func(const char* className, const char* signature);
instantiation_func find_instantiation_func(const char* className);
// The function for the first name of the archive's "class" field.
instantiation_func find_instantiation_func(BMessage* archive);

#endif // _ARCHIVABLE_H
