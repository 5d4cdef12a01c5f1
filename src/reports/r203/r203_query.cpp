#include "reports/r203/r203_query.h"

// The report query with both optional clauses switched on; the last line is
// empty. The second branch attaches to each lot at most one traced item of
// its reception and product (the lowest id), so a reception with several
// traced items of one product counts each of its lots once. The earliest and
// latest production dates are taken per manifest and product over the rows of
// both branches, so every production-date footer of a product shows the same
// range. The last sort key, the traced item, makes the order total: the
// grouped columns tell every row apart, and rows that agree on the report's
// keys come in the same order on every engine.
const std::vector<std::string>& R203QueryLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        const std::string text = R"SQL(select tmp.sequencial_romaneio
   ,   tmp.lacre_inspecao
   ,   tmp.codigo_produto
   ,   tmp.descricao
   ,   sum(tmp.quantidade_caixa)quantidade_caixa
   ,   tmp.sif
   ,   tmp.id_recepcao_produto
   ,   tmp.id_recepcao_item_rastreado
   ,   tmp.tipo_certificado
   ,   tmp.certificado_sanitario
   ,   tmp.data_producao
   ,   min(tmp.data_producao) over (partition by tmp.sequencial_romaneio, tmp.codigo_produto) dt_producao_min
   ,   max(tmp.data_producao) over (partition by tmp.sequencial_romaneio, tmp.codigo_produto) dt_producao_max
   ,   sum(tmp.produzido)produzido
   ,   sum(tmp.expedido)expedido
   ,   sum(tmp.saldo)saldo
 from(select ro.sequencial_romaneio
            ,ro.lacre_inspecao
            ,pr.codigo_produto
            ,pr.descricao
            ,COUNT(1) QUANTIDADE_CAIXA
            ,to_char(nvl(ri.sif,f.sif)) sif
            ,r.id_recepcao_produto
            ,ri.id_recepcao_item_rastreado
            ,nvl(ri.tipo , r.tipo_certificado ) tipo_certificado
            ,nvl(ri.documento, r.certificado_sanitario ) certificado_sanitario
            ,nvl(ri.data_producao,l.data_impressa) data_producao
            ,nvl(sum(l.peso),0) produzido
            ,nvl(sum(ipl.peso),0) expedido
            ,nvl(sum(l.peso - nvl(ipl.peso,0)),0) saldo
        from dorvel_pcp.lote_entrada l
            ,dorvel_ven.recepcao_produto r
            ,dorvel_ven.produto pr
            ,dorvel_ven.item_pedido_lote ipl
            ,dorvel_ven.item_pedido i
            ,dorvel_ven.pedido p
            ,dorvel_ven.romaneio ro
            ,dorvel_pcp.item_tabela_pcp it
            ,dorvel_pcp.recepcao_item_rastreado ri
            ,dorvel_mat.fornecedor              f
       where f.id_entidade(+)  = r.id_entidade
         and ri.id_recepcao_item_rastreado  = l.id_rastreio_origem
         and ri.id_recepcao_produto          = r.id_recepcao_produto
         and l.id_item_tabela_pcp = it.id_item_tabela_pcp
         and l.id_item_pedido_lote = ipl.Id_Item_Pedido_Lote
         and ipl.sequencial_item_pedido = i.sequencial_item_pedido
         and i.sequencial_pedido = p.sequencial_pedido
         and p.sequencial_romaneio = ro.sequencial_romaneio
         and pr.sequencial_produto = l.sequencial_produto
         /*ROMANEIO(I)*/ and ro.sequencial_romaneio = :ROMANEIO /*ROMANEIO(F)*/
         /*PERIODO(I)*/ and p.data_faturamento between :data_inicial and :data_final /*PERIODO(F)*/
         and p.codigo_empresa                = :CODIGO_EMPRESA
         and r.utiliza_rastreabilidade_abate = 1
       group by  ro.sequencial_romaneio
                ,ro.lacre_inspecao
                ,pr.codigo_produto
                ,pr.descricao
                ,pr.especie_volume
                ,nvl(ri.sif,f.sif)
                ,r.id_recepcao_produto
                ,ri.id_recepcao_item_rastreado
                ,r.tipo_certificado
                ,r.certificado_sanitario
                ,nvl(ri.data_producao,l.data_impressa)
                ,ri.tipo
                ,ri.documento

            union all

      select ro.sequencial_romaneio
            ,ro.lacre_inspecao
            ,pr.codigo_produto
            ,pr.descricao
            ,COUNT(1)  QUANTIDADE_CAIXA
            ,to_char(decode(it.sif,null, l.codigo_sif, it.sif)) sif
            ,rc.id_recepcao_produto id_recepcao_produto
            ,rr.id_recepcao_item_rastreado id_recepcao_item_rastreado
            ,rc.tipo_certificado tipo_certificado
            ,rc.certificado_sanitario certificado_sanitario
            ,l.data_impressa data_producao
            ,nvl(sum(l.peso),0) produzido
            ,nvl(sum(ipl.peso),0) expedido
            ,nvl(sum(l.peso - nvl(ipl.peso,0)),0) saldo
        from  dorvel_pcp.lote_entrada l
             inner join dorvel_ven.produto pr on  (pr.sequencial_produto = l.sequencial_produto)
             left outer join dorvel_pcp.item_tabela_pcp it on  ( l.id_item_tabela_pcp = it.id_item_tabela_pcp )
             left outer join dorvel_ven.recepcao_produto rc on ( l.id_recepcao_origem = rc.id_recepcao_produto )
             left outer join (select ri2.id_recepcao_produto
                                    ,ri2.sequencial_produto
                                    ,min(ri2.id_recepcao_item_rastreado) id_recepcao_item_rastreado
                                from dorvel_pcp.recepcao_item_rastreado ri2
                               group by ri2.id_recepcao_produto
                                       ,ri2.sequencial_produto) rr on (rr.id_recepcao_produto = rc.id_recepcao_produto and rr.sequencial_produto = pr.sequencial_produto )
            ,dorvel_ven.item_pedido_lote ipl
            ,dorvel_ven.item_pedido i
            ,dorvel_ven.pedido p
            ,dorvel_ven.romaneio ro
       where l.id_rastreio_origem is null
         and l.id_item_pedido_lote = ipl.Id_Item_Pedido_Lote
         and ipl.sequencial_item_pedido = i.sequencial_item_pedido
         and i.sequencial_pedido = p.sequencial_pedido
         and p.sequencial_romaneio = ro.sequencial_romaneio
         /*ROMANEIO(I)*/ and ro.sequencial_romaneio = :ROMANEIO /*ROMANEIO(F)*/
         /*PERIODO(I)*/ and p.data_faturamento between :data_inicial and :data_final /*PERIODO(F)*/
         and p.codigo_empresa                = :CODIGO_EMPRESA
       group by  ro.sequencial_romaneio
                ,ro.lacre_inspecao
                ,pr.codigo_produto
                ,pr.descricao
                ,pr.especie_volume
                ,it.sif
                ,l.codigo_sif
                ,l.data_impressa
                ,rc.tipo_certificado
                ,rc.certificado_sanitario
                ,rc.id_recepcao_produto
                ,rr.id_recepcao_item_rastreado
     )tmp
   group by tmp.sequencial_romaneio
        ,   tmp.lacre_inspecao
        ,   tmp.codigo_produto
        ,   tmp.descricao
        ,   tmp.sif
        ,   tmp.id_recepcao_produto
        ,   tmp.id_recepcao_item_rastreado
        ,   tmp.tipo_certificado
        ,   tmp.certificado_sanitario
        ,   tmp.data_producao
     order by  tmp.sequencial_romaneio
              ,tmp.lacre_inspecao
              ,tmp.codigo_produto
              ,tmp.data_producao
              ,tmp.descricao
              ,tmp.sif
              ,tmp.id_recepcao_produto
              ,tmp.tipo_certificado
              ,tmp.certificado_sanitario
              ,tmp.id_recepcao_item_rastreado
)SQL";
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            out.push_back(text.substr(start, end - start));
        out.push_back(text.substr(start));
        return out;
    }();
    return lines;
}

const std::vector<std::string>& R203EmpresaQueryLines() {
    static const std::vector<std::string> lines = {
        "select /*PRG# 351*/ codigo_empresa,",
        "       '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social",
        "from dorvel_fis.empresa",
        "where DORVEL.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1",
        "order by empresa.razao_social"};
    return lines;
}

std::string R203ManifestSearchSql(const std::string& company, const std::string& from, const std::string& to) {
    // Blanks as the window has always sent them.
    std::string sql = "select /*PRG# 351*/ r.sequencial_romaneio \"Romaneio\",        TRUNC(r.data) \"Data\"   "
                      "from dorvel_ven.romaneio r  where r.codigo_empresa =   " + company + "   ";
    if (!from.empty() && !to.empty()) sql += "and r.data_saida between '" + from + "' and '" + to + "'    ";
    sql += "and r.situacao = 'A'    order by r.data desc       ";
    return sql;
}
