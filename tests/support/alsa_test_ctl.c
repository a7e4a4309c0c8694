/* An ALSA control plugin for tests: a sound card's mixer controls served from a state file, so the mixer
 * code runs through ALSA's real simple mixer without a card, and every change lands in the file.
 *
 * Configuration:  ctl_type.vantiro_test { lib "/path/libasound_module_ctl_vantiro_test.so" }
 *                 ctl.NAME { type vantiro_test state "/path/state" }
 * State file: one control a line, fields separated by TABs:
 *     name  int   count  min max    value...
 *     name  bool  count  -          value...
 *     name  enum  count  item|item  value...
 * A missing state file refuses the open, as a card that is not there. */
#include <alsa/asoundlib.h>
#include <alsa/control_external.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Serves mixer controls from a text file through ALSA's external control interface. Opening reads
   the state path from the configuration, loads the file into a TestCard and registers the
   callbacks. After that the callbacks work on the copy in memory, with a control's position in the
   array as its key. A write that changes a value puts the whole file out again. The file is read
   once per open, so edits made to it meanwhile are not seen and are lost at the next save. */
#define MAX_CONTROLS 64
/* ParseLine refuses a count outside 1 to this limit, and the loops over count, including the local
   array in WriteEnumerated, rely on that. */
#define MAX_VALUES 8
#define MAX_ITEMS 16

/* One line of the state file. For an enumerated control the values are positions in items, and min
   and max stay 0; a boolean has the range 0 to 1. */
typedef struct {
    char name[44];
    int type; /* SND_CTL_ELEM_TYPE_... */
    unsigned int count;
    long min, max;
    unsigned int itemCount;
    char items[MAX_ITEMS][32];
    long values[MAX_VALUES];
} TestControl;

/* One allocation holds both the ALSA part and the controls. ext.private_data points back to the
   card, which is how the callbacks reach it, so it has to live until the handle is closed. */
typedef struct {
    snd_ctl_ext_t ext;
    char path[4096];
    int controlCount;
    TestControl controls[MAX_CONTROLS];
} TestCard;

/* A name that does not fit is refused rather than cut: a cut name would stand for another control. */
static int CopyName(char* to, size_t size, const char* from) {
    size_t length = strlen(from);
    /* A length equal to the size is refused too, because the terminating zero needs a place: 43
       characters are the most that fit into 44. */
    if (length >= size) return -1;
    memcpy(to, from, length + 1);
    return 0;
}

/* Cuts the line at its first four TABs by writing zeros into it, so the caller's buffer is
   changed. Returns -1 for a line that does not fit the format, and the caller then drops it. */
static int ParseLine(char* line, TestControl* c) {
    char* fields[5];
    int n = 0;
    char* rest = line;
    while (n < 5) {
        fields[n++] = rest;
        char* tab = strchr(rest, '\t');
        if (!tab) break;
        *tab = '\0';
        rest = tab + 1;
    }
    if (n < 5) return -1;
    memset(c, 0, sizeof *c);
    if (CopyName(c->name, sizeof c->name, fields[0]) != 0) return -1;
    c->count = (unsigned int)atoi(fields[2]);
    /* atoi turns text that is no number into 0, and a negative number becomes a huge unsigned one;
       both are refused here. */
    if (c->count < 1 || c->count > MAX_VALUES) return -1;
    if (strcmp(fields[1], "int") == 0) {
        c->type = SND_CTL_ELEM_TYPE_INTEGER;
        if (sscanf(fields[3], "%ld %ld", &c->min, &c->max) != 2) return -1;
    } else if (strcmp(fields[1], "bool") == 0) {
        c->type = SND_CTL_ELEM_TYPE_BOOLEAN;
        c->min = 0;
        c->max = 1;
    } else if (strcmp(fields[1], "enum") == 0) {
        c->type = SND_CTL_ELEM_TYPE_ENUMERATED;
        char* item = fields[3];
        /* Each bar is replaced by a zero and the search goes on behind it: "Mic|Line" gives item 0
           "Mic" and item 1 "Line". The last item has no bar, which ends the loop. */
        while (item && c->itemCount < MAX_ITEMS) {
            char* bar = strchr(item, '|');
            if (bar) *bar = '\0';
            if (CopyName(c->items[c->itemCount++], sizeof c->items[0], item) != 0) return -1;
            item = bar ? bar + 1 : NULL;
        }
    } else {
        return -1;
    }
    char* value = fields[4];
    for (unsigned int i = 0; i < c->count; ++i) {
        char* end = NULL;
        /* strtol skips white space, so the blanks SaveState puts between values need no handling:
           "30 45" with a count of 2 gives 30 and 45. If it consumed nothing, a value is missing
           and the line is refused. */
        c->values[i] = strtol(value, &end, 10);
        if (end == value) return -1;
        value = end;
    }
    return 0;
}

static int LoadState(TestCard* card) {
    FILE* file = fopen(card->path, "r");
    if (!file) return -ENODEV;
    char line[1024];
    card->controlCount = 0;
    while (fgets(line, sizeof line, file) && card->controlCount < MAX_CONTROLS) {
        line[strcspn(line, "\r\n")] = '\0';
        /* Skipped lines are not remembered, so a later save writes the controls without them. */
        if (line[0] == '\0' || line[0] == '#') continue;
        /* The count moves on after a success, so the next line reuses the place of a refused one. */
        if (ParseLine(line, &card->controls[card->controlCount]) == 0) ++card->controlCount;
    }
    fclose(file);
    return 0;
}

/* Writes in the format ParseLine reads. The text goes to a second file that is renamed over the
   first, so a test reading the state meanwhile finds the old or the new contents, not half of
   them. */
static int SaveState(TestCard* card) {
    char temporary[4200];
    snprintf(temporary, sizeof temporary, "%s.new", card->path);
    FILE* file = fopen(temporary, "w");
    if (!file) return -EIO;
    for (int k = 0; k < card->controlCount; ++k) {
        const TestControl* c = &card->controls[k];
        if (c->type == SND_CTL_ELEM_TYPE_INTEGER) {
            fprintf(file, "%s\tint\t%u\t%ld %ld\t", c->name, c->count, c->min, c->max);
        } else if (c->type == SND_CTL_ELEM_TYPE_BOOLEAN) {
            /* The dash fills the range field, since a line with fewer than five fields would be
               refused when loaded again. */
            fprintf(file, "%s\tbool\t%u\t-\t", c->name, c->count);
        } else {
            fprintf(file, "%s\tenum\t%u\t", c->name, c->count);
            for (unsigned int i = 0; i < c->itemCount; ++i) fprintf(file, "%s%s", i ? "|" : "", c->items[i]);
            fputc('\t', file);
        }
        for (unsigned int i = 0; i < c->count; ++i) fprintf(file, "%s%ld", i ? " " : "", c->values[i]);
        fputc('\n', file);
    }
    /* Buffered output may fail as late as here, so this is checked before the good file is
       replaced. */
    if (fclose(file) != 0) return -EIO;
    return rename(temporary, card->path) == 0 ? 0 : -EIO;
}

static TestControl* ControlOf(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key) {
    TestCard* card = ext->private_data;
    /* The key for "not found" is the largest unsigned value, so it fails this comparison as well
       and gives NULL. */
    return key < (snd_ctl_ext_key_t)card->controlCount ? &card->controls[key] : NULL;
}

/* Frees the ext structure too, as it lies inside the card. */
static void CardClose(snd_ctl_ext_t* ext) { free(ext->private_data); }

static int ElemCount(snd_ctl_ext_t* ext) { return ((TestCard*)ext->private_data)->controlCount; }

static int ElemList(snd_ctl_ext_t* ext, unsigned int offset, snd_ctl_elem_id_t* id) {
    /* The position in ALSA's list and the key are the same number. */
    TestControl* c = ControlOf(ext, offset);
    if (!c) return -EINVAL;
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_id_set_name(id, c->name);
    return 0;
}

static snd_ctl_ext_key_t FindElem(snd_ctl_ext_t* ext, const snd_ctl_elem_id_t* id) {
    TestCard* card = ext->private_data;
    const char* name = snd_ctl_elem_id_get_name(id);
    for (int k = 0; k < card->controlCount; ++k) {
        /* The file has no field for an index, so an element is known by name with index 0. If a
           name occurs twice, the first one is found. */
        if (strcmp(card->controls[k].name, name) == 0 && snd_ctl_elem_id_get_index(id) == 0)
            return (snd_ctl_ext_key_t)k;
    }
    return SND_CTL_EXT_KEY_NOT_FOUND;
}

static int GetAttribute(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int* type, unsigned int* acc, unsigned int* count) {
    TestControl* c = ControlOf(ext, key);
    if (!c) return -EINVAL;
    *type = c->type;
    *acc = SND_CTL_EXT_ACCESS_READWRITE;
    *count = c->count;
    return 0;
}

static int GetIntegerInfo(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* imin, long* imax, long* istep) {
    TestControl* c = ControlOf(ext, key);
    if (!c) return -EINVAL;
    *imin = c->min;
    *imax = c->max;
    *istep = 1;
    return 0;
}

static int GetEnumeratedInfo(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned int* items) {
    TestControl* c = ControlOf(ext, key);
    if (!c) return -EINVAL;
    *items = c->itemCount;
    return 0;
}

static int GetEnumeratedName(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned int item, char* name, size_t max) {
    TestControl* c = ControlOf(ext, key);
    if (!c || item >= c->itemCount) return -EINVAL;
    snprintf(name, max, "%s", c->items[item]);
    return 0;
}

static int ReadInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value) {
    TestControl* c = ControlOf(ext, key);
    if (!c) return -EINVAL;
    /* Also serves boolean controls, whose values are kept as 0 or 1 in the same array. */
    for (unsigned int i = 0; i < c->count; ++i) value[i] = c->values[i];
    return 0;
}

static int ReadEnumerated(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned int* items) {
    TestControl* c = ControlOf(ext, key);
    if (!c) return -EINVAL;
    for (unsigned int i = 0; i < c->count; ++i) items[i] = (unsigned int)c->values[i];
    return 0;
}

/* Shared by both write callbacks. Returns 1 if a value changed, 0 if the same values were written
   again, and a negative error code otherwise; the file is touched in the first case alone. */
static int WriteValues(snd_ctl_ext_t* ext, TestControl* c, const long* values) {
    int changed = 0;
    for (unsigned int i = 0; i < c->count; ++i) {
        /* An enumerated control is limited by its items: with three of them, 0 to 2 are accepted. */
        const long limit = c->type == SND_CTL_ELEM_TYPE_ENUMERATED ? (long)c->itemCount - 1 : c->max;
        const long low = c->type == SND_CTL_ELEM_TYPE_ENUMERATED ? 0 : c->min;
        if (values[i] < low || values[i] > limit) return -EINVAL;
        if (c->values[i] != values[i]) changed = 1;
        c->values[i] = values[i];
    }
    if (changed) {
        const int saved = SaveState(ext->private_data);
        if (saved < 0) return saved;
    }
    return changed;
}

static int WriteInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* value) {
    TestControl* c = ControlOf(ext, key);
    return c ? WriteValues(ext, c, value) : -EINVAL;
}

static int WriteEnumerated(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, unsigned int* items) {
    TestControl* c = ControlOf(ext, key);
    if (!c) return -EINVAL;
    long values[MAX_VALUES];
    for (unsigned int i = 0; i < c->count; ++i) values[i] = (long)items[i];
    return WriteValues(ext, c, values);
}

static void SubscribeEvents(snd_ctl_ext_t* ext, int subscribe) {
    (void)ext;
    (void)subscribe;
}

static int ReadEvent(snd_ctl_ext_t* ext, snd_ctl_elem_id_t* id, unsigned int* mask) {
    (void)ext;
    (void)id;
    (void)mask;
    /* There are no events to deliver, which goes with the poll descriptor of -1 set at opening. */
    return -EAGAIN;
}

/* ALSA keeps the pointer to this table for as long as the handle is open, so it must be static. */
static const snd_ctl_ext_callback_t kCallbacks = {
    .close = CardClose,
    .elem_count = ElemCount,
    .elem_list = ElemList,
    .find_elem = FindElem,
    .get_attribute = GetAttribute,
    .get_integer_info = GetIntegerInfo,
    .get_enumerated_info = GetEnumeratedInfo,
    .get_enumerated_name = GetEnumeratedName,
    .read_integer = ReadInteger,
    .read_enumerated = ReadEnumerated,
    .write_integer = WriteInteger,
    .write_enumerated = WriteEnumerated,
    .subscribe_events = SubscribeEvents,
    .read_event = ReadEvent,
};

SND_CTL_PLUGIN_DEFINE_FUNC(vantiro_test) {
    (void)root;
    const char* state = NULL;
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf) {
        snd_config_t* node = snd_config_iterator_entry(i);
        const char* id;
        if (snd_config_get_id(node, &id) < 0) continue;
        if (strcmp(id, "comment") == 0 || strcmp(id, "type") == 0 || strcmp(id, "hint") == 0) continue;
        if (strcmp(id, "state") == 0) {
            if (snd_config_get_string(node, &state) < 0) return -EINVAL;
            continue;
        }
        /* An unknown key refuses the open, so a misspelt setting is noticed instead of being
           ignored. */
        return -EINVAL;
    }
    if (!state) return -EINVAL;

    /* Zeroed memory, so the fields of ext that are not set below start as 0. */
    TestCard* card = calloc(1, sizeof *card);
    if (!card) return -ENOMEM;
    snprintf(card->path, sizeof card->path, "%s", state);
    /* Loaded before ALSA knows the card, so a missing file refuses the open. No close callback can
       run at this point, which is why the card is freed by hand here and after a failed create. */
    int error = LoadState(card);
    if (error < 0) {
        free(card);
        return error;
    }
    card->ext.version = SND_CTL_EXT_VERSION;
    card->ext.card_idx = 0;
    snprintf(card->ext.id, sizeof card->ext.id, "VantiroTest");
    snprintf(card->ext.driver, sizeof card->ext.driver, "vantiro_test");
    snprintf(card->ext.name, sizeof card->ext.name, "Vantiro test mixer");
    snprintf(card->ext.longname, sizeof card->ext.longname, "Vantiro test mixer (state file)");
    snprintf(card->ext.mixername, sizeof card->ext.mixername, "Vantiro test mixer");
    card->ext.poll_fd = -1;
    card->ext.callback = &kCallbacks;
    card->ext.private_data = card;
    error = snd_ctl_ext_create(&card->ext, name, mode);
    if (error < 0) {
        free(card);
        return error;
    }
    *handlep = card->ext.handle;
    return 0;
}

/* Exports the symbol by which ALSA finds the open function after loading the library; its name
   must match the one in the definition above. */
SND_CTL_PLUGIN_SYMBOL(vantiro_test);
