// Compile-time checks that a public class keeps the platform's signatures. A program written
// for the platform takes member pointers, overrides hooks and calls with the defaulted
// arguments left out; each check below stops the build when one of those would no longer
// compile here, or would pick another overload.
#ifndef SIGNATURE_CHECKS_H
#define SIGNATURE_CHECKS_H

#include <type_traits>

// The cast compiles only when the member (or an overload of it) has exactly the type Type. It
// is not evaluated: comparing function addresses is no constant expression under the
// sanitizers.
#define HOLDS_TYPE(Type, Address, ...)                                                             \
    static_assert(std::is_same_v<decltype(static_cast<Type>(Address)), Type>, __VA_ARGS__)

// Class has a member Name of exactly this type: Return Name Params, with the parameters and
// the qualifiers after them (for instance `(int32 index) const`). With overloads, the one of
// this type must exist; a member inherited from a base class counts.
#define HOLDS_METHOD(Class, Return, Name, Params)                                                  \
    HOLDS_TYPE(Return(Class::*) Params, &Class::Name, #Return " " #Class "::" #Name #Params)

// Class has a static member function Name of exactly this type.
#define HOLDS_STATIC(Class, Return, Name, Params)                                                  \
    HOLDS_TYPE(Return(*) Params, &Class::Name, "static " #Return " " #Class "::" #Name #Params)

// A free function Name of exactly this type exists.
#define HOLDS_FUNCTION(Return, Name, Params)                                                       \
    HOLDS_TYPE(Return(*) Params, &Name, #Return " " #Name #Params)

// Class can be constructed from these argument types (the defaulted ones left out where the
// check is about a default).
#define HOLDS_CONSTRUCTOR(Class, ...)                                                              \
    static_assert(std::is_constructible_v<Class __VA_OPT__(, ) __VA_ARGS__>,                       \
                  #Class "(" #__VA_ARGS__ ")")

// A call on an object of Class compiles: used for the defaulted arguments of members.
#define HOLDS_CALL(Class, ...)                                                                     \
    static_assert(                                                                                 \
        requires(Class & object) { object.__VA_ARGS__; }, #Class "::" #__VA_ARGS__)

// Derived derives publicly from Base.
#define HOLDS_BASE(Base, Derived)                                                                  \
    static_assert(std::is_base_of_v<Base, Derived> && std::is_convertible_v<Derived*, Base*>,      \
                  #Derived " is a " #Base)

#endif // SIGNATURE_CHECKS_H
