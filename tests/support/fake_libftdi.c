/* A stand-in for libftdi1 whose one device floods: every read returns as many bytes as asked, numbered
   by a running count (the low byte of each byte's position in the stream), so a test can tell whether
   any byte was lost. */
#include <libftdi1/ftdi.h>
#include <stdlib.h>
#include <string.h>

static unsigned long long g_sent;

struct ftdi_context* ftdi_new(void) {
    return calloc(1, sizeof(struct ftdi_context));
}
void ftdi_free(struct ftdi_context* ftdi) { free(ftdi); }
const char* ftdi_get_error_string(struct ftdi_context* ftdi) {
    (void)ftdi;
    return "";
}
int ftdi_usb_open_desc(struct ftdi_context* ftdi, int vendor, int product, const char* description,
                       const char* serial) {
    (void)ftdi;
    (void)description;
    (void)serial;
    return vendor == 0x0403 && product == 0x6001 ? 0 : -3;
}
int ftdi_usb_close(struct ftdi_context* ftdi) {
    (void)ftdi;
    return 0;
}
int ftdi_usb_reset(struct ftdi_context* ftdi) {
    (void)ftdi;
    return 0;
}
int ftdi_tciflush(struct ftdi_context* ftdi) {
    (void)ftdi;
    return 0;
}
int ftdi_read_data_set_chunksize(struct ftdi_context* ftdi, unsigned int size) {
    (void)ftdi;
    (void)size;
    return 0;
}
int ftdi_write_data_set_chunksize(struct ftdi_context* ftdi, unsigned int size) {
    (void)ftdi;
    (void)size;
    return 0;
}
int ftdi_write_data(struct ftdi_context* ftdi, const unsigned char* buf, int size) {
    (void)ftdi;
    (void)buf;
    return size;
}
int ftdi_read_data(struct ftdi_context* ftdi, unsigned char* buf, int size) {
    (void)ftdi;
    for (int i = 0; i < size; ++i) buf[i] = (unsigned char)(g_sent++ & 0xff);
    return size;
}
