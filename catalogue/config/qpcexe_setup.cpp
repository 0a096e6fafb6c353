// Setting a configuration up: its parameter set and the order rules of the
// parameter classes with their messages.
#include "config/qpcexe_setup.h"

#include <cstring>

#include "config/qpcexe_access.h"
#include "gwmsg.h"
#include "selection/qpcexe_ssentries.h"

namespace {

// What the parameters before the current one were.
struct Seen {
    // Set by an accessory that passed; from then on each further parameter is refused, whatever
    // its class.
    bool accessory = false;
    bool system = false;
    bool magicad = false;
    // Set by both the extended and the accessory class, so one test refuses a base parameter after
    // either of them.
    bool extendedOrAccessory = false;
};

// The message of the first rule the parameter breaks, or null; counts it in
// its class when it passes.
const char* checkOrder(qpcexetype* c, const qpcpartype& par, Seen& seen)
{
    // The name makes a system parameter, not the class: such a parameter still passes through the
    // switch and is counted in the class it carries.
    const bool system = duv::isSystemName(par.name);
    if (system && seen.accessory)
        return "System parameters must be before accessories";
    // Once a system parameter has passed, only further system parameters, CAD-export ones and the
    // accessory may follow: after ZA, MD is accepted and FD is refused.
    if (seen.system && !system && par.parclass != QPC_CLASS_ACCESSORY && par.parclass != QPC_CLASS_CADEXPORT)
        return "System parameters must be the last before accessories";
    switch (par.parclass) {
    case QPC_CLASS_EXTENDED:
        if (seen.magicad)
            return "Magicad Export parameters must be after extended parameters";
        if (seen.accessory)
            return "Extended parameters\r\nmust be before accessories";
        // The limit is tested before the count rises, so a refusal leaves the count at the limit:
        // the 31st extended parameter leaves 30.
        if (c->nextended >= QPC_MAX_EXTENDED)
            return "Too many extended parameters";
        ++c->nextended;
        seen.extendedOrAccessory = true;
        break;
    case QPC_CLASS_CADEXPORT:
        if (seen.accessory)
            return "Magicad Export parameters must be before accessories";
        if (c->nmagicad >= QPC_MAX_MAGICAD)
            return "Too many Magicad parameters";
        ++c->nmagicad;
        seen.magicad = true;
        break;
    case QPC_CLASS_NORMAL:
    case QPC_CLASS_FUNCTIONAL:
        // A base parameter after a CAD-export one would take a CAD-export
        // index among the base indexes, so it is refused like one after the
        // extended parameters.
        if (seen.extendedOrAccessory || seen.magicad)
            return "Normal and functional parameters\r\nmust be before others";
        if (c->nbase >= QPC_MAX_BASE)
            return "Too many base parameters";
        ++c->nbase;
        break;
    case QPC_CLASS_ACCESSORY:
        if (seen.accessory)
            return "There must be only one accessory parameter";
        if (par.valuetype != QPC_TYPE_SYMBOL)
            return "Accessory parameter must be symbol type";
        // Held to 32767 because the field has 16 bits. It is written before the limit test, so a
        // parameter with 51 items is refused with naccvalues at 51 and naccessory still 0.
        c->naccvalues = static_cast<int16_t>(par.values.count > 32767 ? 32767 : par.values.count);
        if (par.values.count > QPC_MAX_ACCESSORIES)
            return "Too many accessory items";
        ++c->naccessory;
        seen.accessory = true;
        seen.extendedOrAccessory = true;
        break;
    default:
        return "Unknown parameter type";
    }
    // Reached only by a parameter that passed, so a refused one never marks the system block as
    // begun.
    seen.system = seen.system || system;
    return nullptr;
}

} // namespace

int qpcexe_set_product(HWND owner, qpcexetype* c, const qpcptype* product)
{
    if (!c)
        return -1;
    // Null or the configuration's own record means the product is already in place: nothing is
    // copied and the accessory flags stay as they are.
    if (product && product != &c->product) {
        if (qpcp_copyfrom(&c->product, product) != 0)
            return -1;
        // The flags go by item index; kept, they would mark items of the new product that merely
        // have the same position.
        std::memset(c->accselected, 0, sizeof c->accselected);
        std::memset(c->accavailable, 0, sizeof c->accavailable);
    }
    c->nbase = c->nextended = c->naccessory = c->nmagicad = c->naccvalues = 0;
    for (qpcexe_sstype& ss : c->ss)
        duv::ssReset(&ss);
    qfncparams_release(&c->params);

    Seen seen;
    const auto* params = static_cast<const qpcpartype*>(c->product.params.items);
    for (int32_t i = 0; i < c->product.params.count; ++i) {
        const qpcpartype& par = params[i];
        // Added before the order is checked, so the refused parameter is the last one in the set
        // although no class counts it.
        const int added = par.valuetype == QPC_TYPE_SYMBOL ? qfncparams_add_smb(&c->params, par.name)
                                                            : qfncparams_add_nmb(&c->params, par.name);
        if (added != 0)
            return -1;
        if (const char* refusal = checkOrder(c, par, seen)) {
            if (owner)
                gwmsg_info(owner, refusal);
            return -1;
        }
    }
    return 0;
}

int qpcexe_read_product(HWND owner, qpcexetype* c, const char* code, short language)
{
    if (!c)
        return -1;
    // Emptied first, so nothing of the former product is left whether the read succeeds or not.
    qpcexe_reset(c);
    if (!code || qpcp_read_fullcode(code, &c->product, language) != 0) {
        qpcexe_reset(c);
        return -1;
    }
    // The product was read straight into the configuration, so null is passed and no copy is made.
    // A refusal here leaves that product in place, unlike a failed read.
    return qpcexe_set_product(owner, c, nullptr);
}
